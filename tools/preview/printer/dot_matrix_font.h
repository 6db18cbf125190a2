// The character set the preview prints with: a 9-pin dot matrix of our own design. Each
// character of 20 to 7E has 5 dot columns and 9 pin rows; capitals and digits use rows 0 to 6,
// descenders reach down to row 8, the ninth pin.
#pragma once

#include <array>
#include <cstdint>

namespace cassette::preview {

inline constexpr int glyph_columns = 5;
inline constexpr int glyph_rows = 9;

// One byte a pin row, top row first; bit 4 is the leftmost column.
using Glyph = std::array<std::uint8_t, glyph_rows>;

// The dots of a character; a code outside 20 to 7E has none.
const Glyph& glyph(char character);

}  // namespace cassette::preview
