/*
 * Checks titles against the label's limits by numbering them and measuring or packing the result,
 * with numbers that start at 1.
 */
#include "make/plan/title_room.h"

#include "authoring/title_lines.h"

namespace cassette::make {

namespace {

Text numbered(int number, const Text& title) {
  return number_title(integer_to_number(number), title);
}

}  // namespace

std::vector<Text> numbered_titles(const std::vector<Text>& titles) {
  std::vector<Text> all;
  for (const Text& title : titles) {
    all.push_back(numbered(static_cast<int>(all.size()) + 1, title));
  }
  return all;
}

int longest_title(int number) {
  // An empty title with its number measures what the number takes from the line.
  return label_line_width - text_length(numbered(number, ""));
}

bool titles_fit(const std::vector<Text>& titles) {
  for (std::size_t i = 0; i < titles.size(); ++i) {
    // Each title must fit a line alone before packing counts the lines.
    if (text_length(titles[i]) > longest_title(static_cast<int>(i) + 1)) {
      return false;
    }
  }
  return title_lines(numbered_titles(titles)).size() <= label_line_count;
}

}  // namespace cassette::make
