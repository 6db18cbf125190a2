#pragma once

#include <functional>

#include "services/runtime/run_error.h"

namespace cassette {

class Console;
struct RunState;

// Runs the program's body and carries out whichever end it comes to: the
// report of a run-time error, the break stop, or the normal end. Every end
// closes the channels and leaves the screen as it is. Returns the exit
// status, which is 0 after every end. Any other exception leaves after the
// channels are closed.
int run_to_end(RunState& state, const std::function<void()>& body);

// The report line of a run-time error: the message, " at address " and the
// location.
void report_error(Console& console, const RunError& error);

}  // namespace cassette
