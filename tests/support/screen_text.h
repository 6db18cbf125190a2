#pragma once

// Golden dumps of a screen, readable in a test's diff.

#include <string>
#include <string_view>

#include "host/display.h"

namespace cassette::testing {

// One row's characters, trailing blanks trimmed; codes outside printable
// ASCII show as '~'.
std::string row_text(const Screen& screen, int row);

// All 25 rows as row_text, joined with '\n'.
std::string screen_text(const Screen& screen);

// The golden screen_text of a screen whose rows below the given ones are
// all blank.
std::string blank_below(std::string_view top_rows);

// All 25 rows' attribute bytes, each row as runs "<hex attribute>*<count>"
// separated by blanks (a blank light grey row is "07*80"), joined with '\n'.
std::string screen_colors(const Screen& screen);

// The cursor as "<row>,<column> hidden|normal|insert".
std::string cursor_text(const Screen& screen);

}  // namespace cassette::testing
