#pragma once

#include <array>

#include "services/values/text.h"

namespace cassette {

inline constexpr int title_table_size = 30;

// The numbered titles of the label being entered, entries 1 to 30 at 0 to 29.
using TitleTable = std::array<Text, title_table_size>;

}  // namespace cassette
