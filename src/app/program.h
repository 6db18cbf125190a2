#pragma once

namespace cassette {

struct RunState;

// The program from its start values to its end: the title screens, then the
// main menu until the user chooses to exit.
[[noreturn]] void run_program(RunState& state);

}  // namespace cassette
