#include "printing/print_dialogue.h"

#include "app/file_name_prompt.h"
#include "app/run_state.h"
#include "printing/label_centring.h"
#include "printing/printer_stream.h"
#include "services/console/line_input.h"
#include "services/values/count_loop.h"

namespace cassette {

namespace {

constexpr int shown = 1;
constexpr int label_file = 2;

// From 2^24 on, adding 1 no longer changes the copy counter, so the copy loop
// would never end; such a count is asked again like a line that is no number.
Number ask_copy_count(Console& console) {
  console.clear_screen();
  console.set_color(2, 4, 4);
  console.clear_screen();
  console.locate(10, 29, shown);
  console.print_text("ENTER NUMBER OF LABELS");
  console.end_line();
  console.locate(12, 34, shown);
  console.tab_to(34);
  console.print_text("TO PRINT");
  console.end_line();
  console.locate(14, 37, shown);
  return input_number_below(console, "", Number::exact(16777216.0));
}

// Each value is centred as soon as it is read, so that a line too wide to
// centre stops the reading there.
Text read_centred(Channels& channels, int width) {
  return centre_text(channels.read_text_field(label_file), width);
}

void read_label(Channels& channels, LabelRecord& label) {
  label.name = read_centred(channels, name_centring_width);
  for (Text& line : label.lines) {
    line = read_centred(channels, label_line_centring_width);
  }
  for (Text& line : label.bottom_lines) {
    line = read_centred(channels, bottom_line_centring_width);
  }
  label.side = channels.read_text_field(label_file);
}

}  // namespace

void print_labels(RunState& state) {
  Console& console = state.console;
  Channels& channels = state.channels;

  const Number copies = ask_copy_count(console);
  state.label = LabelRecord{};
  // Once per request and before the file is named, whatever the count.
  send_job_prefix(channels);
  const Text path = ask_file_name(console);

  console.clear_screen();
  console.locate(12, 29, shown);
  console.print_text("PRINTING---PLEASE WAIT");
  console.end_line();

  channels.open_for_input(label_file, path);
  read_label(channels, state.label);
  count_loop(copies, [&](Number) { emit_label(channels, state.label); });
  channels.close_channel(label_file);
}

}  // namespace cassette
