#pragma once

// Golden dumps of a screen, readable in a test's diff.

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "host/display.h"

namespace cassette::testing {

// One row's characters, trailing blanks trimmed; codes outside printable
// ASCII show as '~'.
std::string row_text(const Screen& screen, int row);

// All 25 rows as row_text, joined with '\n'.
std::string screen_text(const Screen& screen);

// The golden screen_text of a screen that holds only the given rows, each as
// {row number, text}: rows({{11, indented(19, "ENTER CASSETTE NAME")}}).
std::string rows(std::initializer_list<std::pair<int, std::string>> filled);

// The text after that many blanks.
std::string indented(int blanks, std::string_view text);

// The golden screen_colors of a screen whose rows are all the same runs.
std::string every_row(std::string_view runs);

// The text with the second group of every reported address, which differs
// from step to step, shown as "....": "File not found at address 1C3E:....".
std::string masked_addresses(std::string text);

// All 25 rows' attribute bytes, each row as runs "<hex attribute>*<count>"
// separated by blanks (a blank light grey row is "07*80"), joined with '\n'.
std::string screen_colors(const Screen& screen);

// The cursor as "<row>,<column> hidden|normal|insert".
std::string cursor_text(const Screen& screen);

}  // namespace cassette::testing
