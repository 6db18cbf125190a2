#pragma once

#include <functional>
#include <optional>

#include "services/runtime/run_error.h"

namespace cassette {

class Console;
struct RunState;

// The end a run came to, carried out but not yet told.
struct RunEnd {
  enum class Way { normal, break_stop, error };
  Way way = Way::normal;
  // The run-time error that ended the run; after a normal end or a break,
  // the first failure in closing the channels and passing the printers' last
  // bytes on, if any.
  std::optional<RunError> failure;
};

// Runs the body and carries out whichever end it comes to: the channels
// closed and the printers' last bytes passed on. A failure of a step that an
// end request cut short is the break. Any other exception leaves after the
// channels are closed. For the program's own end and for every front end
// that tells the end in its own words.
RunEnd end_of_run(RunState& state, const std::function<void()>& body);

// The program's end: end_of_run, then the report of a run-time error or the
// break stop on the screen, which is left as it is. Returns the exit status,
// which is 0 after every end.
int run_to_end(RunState& state, const std::function<void()>& body);

// The report line of a run-time error: the message, " at address " and the
// location.
void report_error(Console& console, const RunError& error);

}  // namespace cassette
