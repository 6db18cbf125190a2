#pragma once

#include <functional>

#include "app/run_end.h"
#include "dialogue/run_state.h"
#include "host/host_parts.h"
#include "services/channels/channels.h"
#include "services/console/console.h"

namespace cassette {

// The program put together on a host's parts: the console and the channels
// over them, the printers reset, the run's state at its start values, and the
// printers' held-back output and finished print jobs passed on before every
// wait for the user. The one wiring of the program, for its entry, its tests
// and every other front end.
class WiredProgram {
 public:
  explicit WiredProgram(const HostParts& host);
  WiredProgram(const WiredProgram&) = delete;
  WiredProgram& operator=(const WiredProgram&) = delete;

  // Runs the body and carries out whichever end it comes to (run_to_end);
  // the exit status.
  int run(const std::function<void()>& body);
  // Runs the body and carries out its end without telling it (end_of_run),
  // for a front end that tells it in its own words.
  RunEnd carry_out(const std::function<void()>& body);
  // The whole program, from its title screens to its end.
  int run();

  Console console;
  Channels channels;
  RunState state;
};

}  // namespace cassette
