#include "make/plan/title_room.h"

#include "authoring/title_lines.h"

namespace cassette::make {

int longest_title(int number) {
  return label_line_width - text_length(number_title(integer_to_number(number), ""));
}

bool titles_fit(const std::vector<Text>& titles) {
  for (std::size_t i = 0; i < titles.size(); ++i) {
    if (text_length(titles[i]) > longest_title(static_cast<int>(i) + 1)) {
      return false;
    }
  }
  return title_lines(numbered_titles(titles)).size() <= label_line_count;
}

}  // namespace cassette::make
