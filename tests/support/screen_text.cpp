#include "screen_text.h"

#include <cstdio>

namespace cassette::testing {

namespace {

std::string join_rows(const Screen& screen, std::string (*row_dump)(const Screen&, int)) {
  std::string text;
  for (int row = 1; row <= screen_rows; ++row) {
    if (row > 1) {
      text += '\n';
    }
    text += row_dump(screen, row);
  }
  return text;
}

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
    text += code >= 32 && code < 127 ? static_cast<char>(code) : '~';
  }
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string screen_text(const Screen& screen) {
  return join_rows(screen, row_text);
}

std::string blank_below(std::string_view top_rows) {
  std::string text(top_rows);
  int rows = 1;
  for (const char c : text) {
    rows += c == '\n' ? 1 : 0;
  }
  if (rows < screen_rows) {
    text.append(screen_rows - rows, '\n');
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
