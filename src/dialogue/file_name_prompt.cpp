/*
 * Shows a cleared screen in its own colours, asks for a name there and adds the extension.
 */
#include "dialogue/file_name_prompt.h"

#include "services/console/console.h"
#include "services/console/line_input.h"
#include "services/values/count_loop.h"

namespace cassette {

Text ask_file_name(Console& console) {
  console.set_color(7, 1, 1);
  console.clear_screen();
  count_loop(integer_to_number(10), [&](Number) {
    console.print_text("");
    console.end_line();
  });
  console.tab_to(20);
  console.print_text("ENTER THE FILENAME");
  console.end_line();
  // Nothing is checked here: "A:SIDE" gives "A:SIDE.lbl", and an empty answer gives ".lbl".
  return concat_text(input_text(console, blanks(17)), ".lbl");
}

}  // namespace cassette
