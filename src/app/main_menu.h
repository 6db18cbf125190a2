#pragma once

namespace cassette {

struct RunState;

// The main menu and its dispatch; ends the run on choice 3.
[[noreturn]] void run_main_menu(RunState& state);

}  // namespace cassette
