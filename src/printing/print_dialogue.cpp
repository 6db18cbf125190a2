#include "printing/print_dialogue.h"

#include "dialogue/file_name_prompt.h"
#include "dialogue/run_state.h"
#include "printing/label_print.h"
#include "services/console/line_input.h"

namespace cassette {

namespace {

// A count that the copy loop cannot count is asked again like a line that is
// no number.
Number ask_copy_count(Console& console) {
  console.clear_screen();
  console.set_color(2, 4, 4);
  console.clear_screen();
  console.locate(10, 29, cursor_shown);
  console.print_text("ENTER NUMBER OF LABELS");
  console.end_line();
  console.locate(12, 34, cursor_shown);
  console.tab_to(34);
  console.print_text("TO PRINT");
  console.end_line();
  console.locate(14, 37, cursor_shown);
  return input_number_below(console, "", Number::exact(copy_count_limit));
}

}  // namespace

void print_labels(RunState& state) {
  Console& console = state.console;
  Channels& channels = state.channels;

  const Number copies = ask_copy_count(console);
  state.label = LabelRecord{};
  begin_print_request(channels);
  const Text path = ask_file_name(console);

  console.clear_screen();
  console.locate(12, 29, cursor_shown);
  console.print_text("PRINTING---PLEASE WAIT");
  console.end_line();
  // A printer takes its time over the copies: the message is on view first.
  console.refresh();

  print_label_copies(state.end_requests, channels, path, copies, state.label);
}

}  // namespace cassette
