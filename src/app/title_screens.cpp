/*
 * Draws two fixed screens and holds each until its key is typed. The drawing functions only place
 * text and do not clear, so the caller must provide an empty screen for the first, and
 * show_title_screens clears between the two.
 */
#include "app/title_screens.h"

#include "app/author.h"
#include "app/key_wait.h"
#include "services/console/console.h"

namespace cassette {

namespace {

void show_first_screen(Console& console) {
  console.locate(8, 32, cursor_shown);
  console.print_line("CASSETTE LABEL");
  console.locate(10, 35, cursor_shown);
  console.print_line("PROGRAM");
  // The two blank lines take rows 14 and 15, so the author's notice starts on row 16.
  console.locate(14, 1, cursor_hidden);
  console.print_line(blanks(6));
  console.print_line(blanks(15));
  console.print_line(concat_text(blanks(24), Text(author::name)));
  console.print_line(concat_text(blanks(24), Text(author::street)));
  // print_text leaves the line open, so that the comma, two blanks, the state and the postal code
  // follow the city on one row.
  console.print_text(concat_text(blanks(24), Text(author::city)));
  console.print_text(",");
  console.print_line(concat_text(
      blanks(2), concat_text(Text(author::state), concat_text(" ", Text(author::postal_code)))));
  // The line end on row 24 moves the whole screen up one row.
  console.locate(24, 31, cursor_hidden);
  console.print_line("PRESS B TO BEGIN");
}

void show_second_screen(Console& console) {
  console.locate(8, 1, cursor_shown);
  console.print_line("The program is designed to use pinfeed audio cassette labels in an Epson");
  console.print_line("MX-80 or equivalent printer.");
  console.locate(12, 1, cursor_shown);
  console.print_line("Labels may be purchased from the author at $40.00 per thousand, in ");
  console.print_line(
      "minimum quantities of 100 labels  plus $2.50 shipping and handling per order");
  // As on the first screen, the line end on row 24 scrolls, and the prompt comes to rest on row
  // 23.
  console.locate(24, 30, cursor_hidden);
  console.print_line("Press space bar to continue");
}

}  // namespace

void show_title_screens(Console& console) {
  show_first_screen(console);
  wait_for_one_of(console, {"b", "B"});
  // Without this, first-screen text would stay wherever the second screen writes nothing.
  console.clear_screen();
  show_second_screen(console);
  wait_for_one_of(console, {" "});
}

}  // namespace cassette
