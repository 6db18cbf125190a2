/*
 * Turns screens into plain text that tests can compare, one line per screen row. The screen dumps
 * share join_rows, which calls a given row function for rows 1 to screen_rows. The helpers for
 * expected text build the same layout through join, so both sides have equal numbers of lines.
 */
#include "screen_text.h"

#include <cstdio>
#include <vector>

namespace cassette::testing {

namespace {

std::string join(const std::vector<std::string>& rows) {
  std::string text;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    text += (i == 0 ? "" : "\n") + rows[i];
  }
  return text;
}

std::string join_rows(const Screen& screen, std::string (*row_dump)(const Screen&, int)) {
  std::vector<std::string> rows;
  for (int row = 1; row <= screen_rows; ++row) {
    rows.push_back(row_dump(screen, row));
  }
  return join(rows);
}

// Each pass of the outer loop takes one run of equal attributes: columns holding 07 07 07 70 70
// give "07*3 70*2", with hexadecimal attributes and decimal counts.
std::string row_colors(const Screen& screen, int row) {
  std::string runs;
  int column = 1;
  while (column <= screen.width) {
    const std::uint8_t attribute = screen.at(row, column).attribute;
    int count = 0;
    while (column <= screen.width && screen.at(row, column).attribute == attribute) {
      ++column;
      ++count;
    }
    char run[16];
    std::snprintf(run, sizeof run, "%s%02X*%d", runs.empty() ? "" : " ", attribute, count);
    runs += run;
  }
  return runs;
}

}  // namespace

std::string row_text(const Screen& screen, int row) {
  std::string text;
  for (int column = 1; column <= screen.width; ++column) {
    const std::uint8_t code = screen.at(row, column).code;
    // Codes outside 32 to 126 become '~', so they look the same as a real tilde.
    text += code >= 32 && code < 127 ? static_cast<char>(code) : '~';
  }
  // In a blank row the search gives npos, and adding 1 wraps it to 0, so the whole row is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string screen_text(const Screen& screen) {
  return join_rows(screen, row_text);
}

std::string rows(std::initializer_list<std::pair<int, std::string>> filled) {
  std::vector<std::string> all(screen_rows);
  for (const auto& [row, text] : filled) {
    // A row number outside the screen throws, 0 included, since it wraps to a huge index. Rows not
    // named stay empty, which matches how row_text trims blank ones.
    all.at(static_cast<std::size_t>(row - 1)) = text;
  }
  return join(all);
}

std::string indented(int blanks, std::string_view text) {
  return std::string(static_cast<std::size_t>(blanks), ' ').append(text);
}

std::string every_row(std::string_view runs) {
  return join(std::vector<std::string>(screen_rows, std::string(runs)));
}

std::string masked_addresses(std::string text) {
  const std::string segment = "1C3E:";
  for (std::size_t at = text.find(segment); at != std::string::npos;
       at = text.find(segment, at + 1)) {
    const std::size_t group = at + segment.size();
    const std::string digits = text.substr(group, 4);
    // Four upper-case hexadecimal digits are required, so "1C3E:01AF" becomes "1C3E:...." and a
    // group cut short by the end of the text is left. The replacement has the same length, so
    // later positions do not shift.
    if (digits.size() == 4 && digits.find_first_not_of("0123456789ABCDEF") == std::string::npos) {
      text.replace(group, 4, "....");
    }
  }
  return text;
}

std::string screen_colors(const Screen& screen) {
  return join_rows(screen, row_colors);
}

std::string cursor_text(const Screen& screen) {
  const char* shape = screen.cursor == CursorShape::hidden   ? "hidden"
                      : screen.cursor == CursorShape::normal ? "normal"
                                                             : "insert";
  return std::to_string(screen.cursor_row) + "," + std::to_string(screen.cursor_column) + " " +
         shape;
}

}  // namespace cassette::testing
