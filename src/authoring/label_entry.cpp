#include "authoring/label_entry.h"

#include <span>
#include <utility>

#include "authoring/label_limits.h"
#include "authoring/title_lines.h"
#include "dialogue/file_name_prompt.h"
#include "dialogue/run_state.h"
#include "labelfile/label_file.h"
#include "services/console/console.h"
#include "services/console/line_input.h"
#include "services/values/count_loop.h"

namespace cassette {

namespace {

// The row of underscores that a title is typed over.
constexpr int title_guide_length = 54;
// Long enough to read "TITLE TOO LONG" before the screen is cleared.
constexpr Duration message_pause = std::chrono::seconds(1);

// Asked from the cursor's row; after a refusal from the top of the cleared
// screen.
Text ask_cassette_name(Console& console) {
  for (;;) {
    console.tab_to(20);
    console.print_line("ENTER CASSETTE NAME");
    Text name = input_text(console, blanks(17));
    if (text_length(name) <= longest_name) {
      return name;
    }
    console.end_line();
    console.end_line();
    console.tab_to(33);
    console.print_line("TITLE TOO LONG");
    console.beep();
    console.pause(message_pause);
    console.clear_screen();
  }
}

// A count that would ask more titles than the table holds is refused like a
// line that is no number, before any title is typed.
Number ask_title_count(Console& console) {
  console.locate(22, 30, cursor_shown);
  console.print_line("ENTER THE # OF TITLES");
  return input_number_below(console, blanks(33), integer_to_number(title_table_size + 1));
}

Text ask_side(Console& console, const Text& current_side) {
  console.print_text("SIDE # ");
  console.print_text(current_side);
  console.end_line();
  return input_text(console, "");
}

// The answer is typed on row 23 over a guide of underscores that shows how
// much room it has; "? " covers the first two columns.
Text ask_over_guide(Console& console, int guide_length) {
  console.locate(23, 2, cursor_hidden);
  console.print_line(repeat_char(guide_length, "_"));
  console.locate(23, 1, cursor_hidden);
  return input_text(console, "");
}

// Fills the table with the numbered titles and returns how many were asked.
// The count is below 31, so every title asked has its entry.
int ask_titles(Console& console, Number count, TitleTable& titles) {
  int asked = 0;
  count_loop(count, [&](Number number) {
    console.locate(22, 1, cursor_shown);
    for (;;) {
      console.print_text("ENTER TITLE # ");
      console.print_number(number);
      console.end_line();
      Text numbered = number_title(number, ask_over_guide(console, title_guide_length));
      if (text_length(numbered) <= label_line_width) {
        asked = round_to_integer(number);
        titles[asked - 1] = std::move(numbered);
        return;
      }
      // Asked again below the message, which scrolls up to stay in view.
      console.print_line("TITLE TOO LONG--PLEASE SHORTEN");
    }
  });
  return asked;
}

// A line that is too long sends the user back to the first line, so that both
// are typed again together.
void ask_bottom_lines(Console& console, LabelRecord& label) {
  int line = 1;
  while (line <= bottom_line_count) {
    console.locate(22, 1, cursor_shown);
    console.print_text("ENTER BOTTOM OF LABEL COPY  LINE ");
    console.print_number(integer_to_number(line));
    console.end_line();
    Text answer = ask_over_guide(console, longest_bottom_line);
    if (text_length(answer) > longest_bottom_line) {
      console.print_line("LINE TOO LONG--PLEASE SHORTEN");
      line = 1;
    } else {
      label.bottom_lines[line - 1] = std::move(answer);
      ++line;
    }
  }
}

}  // namespace

void create_label(RunState& state) {
  Console& console = state.console;
  Channels& channels = state.channels;
  LabelRecord& label = state.label;

  const Text path = ask_file_name(console);
  console.clear_screen();
  console.locate(11, 1, cursor_shown);
  label.name = ask_cassette_name(console);

  // The file exists from here on, so that a run ended early keeps the lines
  // written so far.
  channels.open_for_output(label_writing_channel, path);
  write_name_line(channels, label_writing_channel, label);

  const Number count = ask_title_count(console);
  label.side = ask_side(console, label.side);
  const int asked = ask_titles(console, count, state.titles);
  label.lines = pack_titles(std::span<const Text>(state.titles).first(asked));
  write_label_lines(channels, label_writing_channel, label);

  ask_bottom_lines(console, label);
  write_closing_lines(channels, label_writing_channel, label);
  channels.close_channel(label_writing_channel);
}

}  // namespace cassette
