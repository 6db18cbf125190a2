#include "printing/print_dialogue.h"

#include "dialogue/file_name_prompt.h"
#include "dialogue/run_state.h"
#include "labelfile/label_file.h"
#include "printing/label_centring.h"
#include "printing/printer_stream.h"
#include "services/console/line_input.h"
#include "services/runtime/end_request.h"
#include "services/values/count_loop.h"

namespace cassette {

namespace {

constexpr int label_channel = 2;

// From 2^24 on, adding 1 no longer changes the copy counter, so the copy loop
// would never end; such a count is asked again like a line that is no number.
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
  return input_number_below(console, "", Number::exact(16777216.0));
}

// Each value is centred as soon as it is read, so that a line too wide to
// centre stops the reading there. The side is printed as read.
Text centre_value(LabelField field, Text value) {
  switch (field) {
    case LabelField::name:
      return centre_text(value, name_centring_width);
    case LabelField::label_line:
      return centre_text(value, label_line_centring_width);
    case LabelField::bottom_line:
      return centre_text(value, bottom_line_centring_width);
    case LabelField::side:
      break;
  }
  return value;
}

}  // namespace

void print_labels(RunState& state) {
  Console& console = state.console;
  Channels& channels = state.channels;

  const Number copies = ask_copy_count(console);
  state.label = LabelRecord{};
  // Once per request and before the file is named, whatever the count. A
  // printer written in blocks is flushed after the prefix and after the
  // copies, so that its faults are reported in the dialogue that caused them.
  send_job_prefix(channels);
  channels.flush_printers();
  const Text path = ask_file_name(console);

  console.clear_screen();
  console.locate(12, 29, cursor_shown);
  console.print_text("PRINTING---PLEASE WAIT");
  console.end_line();
  // A printer takes its time over the copies: the message is on view first.
  console.refresh();

  channels.open_for_input(label_channel, path);
  read_label_values(channels, label_channel, state.label, centre_value);
  count_loop(copies, [&](Number) {
    stop_if_end_requested(state.end_requests);
    emit_label(channels, state.label);
  });
  channels.flush_printers();
  channels.close_channel(label_channel);
}

}  // namespace cassette
