#include "app/title_screens.h"

#include "app/author.h"
#include "app/key_wait.h"
#include "services/console/console.h"

namespace cassette {

namespace {

void print_line(Console& console, const Text& text) {
  console.print_text(text);
  console.end_line();
}

void show_first_screen(Console& console) {
  console.locate(8, 32, cursor_shown);
  print_line(console, "CASSETTE LABEL");
  console.locate(10, 35, cursor_shown);
  print_line(console, "PROGRAM");
  console.locate(14, 1, cursor_hidden);
  print_line(console, blanks(6));
  print_line(console, blanks(15));
  print_line(console, concat_text(blanks(24), Text(author::name)));
  print_line(console, concat_text(blanks(24), Text(author::street)));
  console.print_text(concat_text(blanks(24), Text(author::city)));
  console.print_text(",");
  print_line(console,
             concat_text(blanks(2), concat_text(Text(author::state),
                                                concat_text(" ", Text(author::postal_code)))));
  // The line end on row 24 moves the whole screen up one row.
  console.locate(24, 31, cursor_hidden);
  print_line(console, "PRESS B TO BEGIN");
}

void show_second_screen(Console& console) {
  console.locate(8, 1, cursor_shown);
  print_line(console, "The program is designed to use pinfeed audio cassette labels in an Epson");
  print_line(console, "MX-80 or equivalent printer.");
  console.locate(12, 1, cursor_shown);
  print_line(console, "Labels may be purchased from the author at $40.00 per thousand, in ");
  print_line(console,
             "minimum quantities of 100 labels  plus $2.50 shipping and handling per order");
  console.locate(24, 30, cursor_hidden);
  print_line(console, "Press space bar to continue");
}

}  // namespace

void show_title_screens(Console& console) {
  show_first_screen(console);
  wait_for_one_of(console, {"b", "B"});
  console.clear_screen();
  show_second_screen(console);
  wait_for_one_of(console, {" "});
}

}  // namespace cassette
