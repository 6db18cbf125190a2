/*
 * Draws the menu, waits for one of its three keys and runs the choice, over and over. The loop has
 * no exit of its own: the run ends only because end_program, or an exception from a dialogue, does
 * not come back here.
 */
#include "app/main_menu.h"

#include "app/key_wait.h"
#include "authoring/label_entry.h"
#include "dialogue/run_state.h"
#include "printing/print_dialogue.h"
#include "services/runtime/run_error.h"

namespace cassette {

namespace {

void draw_menu(Console& console) {
  console.clear_screen();
  console.locate(10, 1, cursor_shown);
  for (const char* entry : {"<1> CREATE A LABEL", "<2> PRINT LABELS", "<3> EXIT PROGRAM"}) {
    console.tab_to(10);
    console.print_text(entry);
    console.end_line();
  }
}

}  // namespace

void run_main_menu(RunState& state) {
  for (;;) {
    draw_menu(state.console);
    const Text choice = wait_for_one_of(state.console, {"1", "2", "3"});
    if (choice == "1") {
      create_label(state);
    } else if (choice == "2") {
      print_labels(state);
    } else {
      // Only "3" is left here, as wait_for_one_of returns none but the listed keys.
      state.console.clear_screen();
      end_program();
    }
  }
}

}  // namespace cassette
