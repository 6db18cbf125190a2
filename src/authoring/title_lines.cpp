#include "authoring/title_lines.h"

namespace cassette {

Text number_title(Number number, const Text& title) {
  return concat_text(concat_text(number_to_text(number), ". "), concat_text(title, " "));
}

LabelLines pack_titles(std::span<const Text> numbered_titles) {
  LabelLines lines;
  std::size_t filled = 0;
  Text working_line;
  // A full line is kept only while there is room for it on the label.
  const auto finish_line = [&] {
    if (filled < lines.size()) {
      lines[filled] = working_line;
    }
    ++filled;
  };
  for (const Text& title : numbered_titles) {
    if (text_length(title) + text_length(working_line) > label_line_width) {
      finish_line();
      working_line.clear();
    }
    working_line = concat_text(working_line, title);
  }
  finish_line();
  return lines;
}

}  // namespace cassette
