/*
 * Builds the console, then the channels that take it, then the state referring to both; each run
 * hands its body to the run-end functions.
 */
#include "app/wired_program.h"

#include "app/program.h"

namespace cassette {

WiredProgram::WiredProgram(const HostParts& host)
    : console(host.display, host.keyboard, host.speaker, host.clock, host.end_requests),
      channels(host.drives, host.printers, console, host.end_requests),
      state{console, channels, host.end_requests, {}, {}} {
  // The hook keeps this object's address; run_to_end clears it, carry_out leaves it set.
  console.set_before_wait([this] { channels.before_user_wait(); });
  channels.init_printer_channel();
  state.label.side = "1";
}

int WiredProgram::run(const std::function<void()>& body) {
  return run_to_end(state, body);
}

RunEnd WiredProgram::carry_out(const std::function<void()>& body) {
  return end_of_run(state, body);
}

int WiredProgram::run() {
  // run_program never returns, so its end reaches run_to_end as an exception.
  return run([this] { run_program(state); });
}

}  // namespace cassette
