#include "app/run_end.h"

#include "dialogue/run_state.h"
#include "services/runtime/end_request.h"

namespace cassette {

namespace {

// The first group of every reported address: the same for the whole program.
constexpr unsigned program_segment = 0x1C3E;

Text hex_group(unsigned value) {
  constexpr char digits[] = "0123456789ABCDEF";
  Text group(4, '0');
  for (int i = 3; i >= 0; --i) {
    group[i] = digits[value & 0xF];
    value >>= 4;
  }
  return group;
}

// The way the body ended, and its error.
RunEnd end_of_body(EndRequests& end_requests, const std::function<void()>& body) {
  try {
    try {
      body();
    } catch (const RunError& failure) {
      raise_unless_ending(end_requests, failure);
    }
  } catch (const RunError& error) {
    return {RunEnd::Way::error, error};
  } catch (const BreakStop&) {
    return {RunEnd::Way::break_stop, std::nullopt};
  } catch (const NormalEnd&) {
  }
  return {};
}

// The last part of every end: the channels closed and the printers' last
// bytes passed on; the first failure of it.
std::optional<RunError> close_run(Channels& channels) {
  std::optional<RunError> failure = channels.close_all_channels();
  try {
    // Printer output still held by the host must reach the printer.
    channels.flush_printers();
  } catch (const RunError& error) {
    failure = failure.value_or(error);
  } catch (const BreakStop&) {
    // An end request that cut the flush short: the run is ending already.
  }
  return failure;
}

}  // namespace

void report_error(Console& console, const RunError& error) {
  console.end_line();
  console.print_text(Text(error_message(error.code)));
  console.print_text(" at address " + hex_group(program_segment) + ":" + hex_group(error.location));
  console.end_line();
}

RunEnd end_of_run(RunState& state, const std::function<void()>& body) {
  RunEnd end;
  try {
    end = end_of_body(state.end_requests, body);
  } catch (...) {
    // A fault of the program itself: the files keep what they hold, and the
    // caller reports the fault.
    static_cast<void>(state.channels.close_all_channels());
    throw;
  }
  const std::optional<RunError> closing = close_run(state.channels);
  if (!end.failure) {
    end.failure = closing;
  }
  return end;
}

int run_to_end(RunState& state, const std::function<void()>& body) {
  Console& console = state.console;
  // The screen is left as it stands when a fault of the program leaves, for
  // the caller's report once the terminal is given back.
  const RunEnd end = end_of_run(state, body);
  if (end.way == RunEnd::Way::break_stop) {
    console.end_line();
    console.print_text("*Break*");
  }
  if (end.way == RunEnd::Way::error) {
    report_error(console, *end.failure);
  }
  // The line ended, then a failure in closing reported once, and only when
  // the run did not already end with a report; the sound off and the cursor
  // visible.
  console.end_line();
  if (end.way != RunEnd::Way::error && end.failure) {
    report_error(console, *end.failure);
    console.end_line();
  }
  console.set_before_wait({});
  console.finish();
  return 0;
}

}  // namespace cassette
