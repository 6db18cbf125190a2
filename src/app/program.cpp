/*
 * Sets the colours, clears the screen and shows the titles before handing over to the menu for
 * good.
 */
#include "app/program.h"

#include "app/main_menu.h"
#include "app/title_screens.h"
#include "dialogue/run_state.h"

namespace cassette {

void run_program(RunState& state) {
  state.console.set_color(1, 7, 7);
  state.console.clear_screen();
  show_title_screens(state.console);
  run_main_menu(state);
}

}  // namespace cassette
