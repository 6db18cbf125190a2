/*
 * Numbers titles and packs them greedily into label lines: a title joins the current line if it
 * fits, and earlier lines are never revisited.
 */
#include "authoring/title_lines.h"

#include <algorithm>
#include <utility>

namespace cassette {

Text number_title(Number number, const Text& title) {
  return concat_text(concat_text(number_to_text(number), ". "), concat_text(title, " "));
}

std::vector<Text> title_lines(std::span<const Text> numbered_titles) {
  std::vector<Text> lines;
  Text working_line;
  for (const Text& title : numbered_titles) {
    // A line of 30 takes a title of 28, making exactly 58; one of 29 starts a new line.
    if (text_length(title) + text_length(working_line) > label_line_width) {
      lines.push_back(std::move(working_line));
      working_line.clear();
    }
    working_line = concat_text(working_line, title);
  }
  // The last line is still unsaved when the loop ends.
  if (!numbered_titles.empty()) {
    lines.push_back(std::move(working_line));
  }
  return lines;
}

LabelLines pack_titles(std::span<const Text> numbered_titles) {
  const std::vector<Text> filled = title_lines(numbered_titles);
  LabelLines lines;
  // The smaller count keeps the copy inside both ranges.
  std::copy_n(filled.begin(), std::min(filled.size(), lines.size()), lines.begin());
  return lines;
}

}  // namespace cassette
