// The character set the preview prints with: a 9-pin dot matrix of our own design. A character
// has 9 pin rows and up to 6 dot columns across its cell; capitals and digits use rows 0 to 6,
// descenders reach down to row 8, the ninth pin. The characters of 20 to 7E and the letters and
// symbols of the PC character set's upper half keep to 5 columns; its graphics fill the sixth,
// at the cell's right edge, to join the next cell's.
#pragma once

#include <array>
#include <cstdint>

namespace cassette::preview {

inline constexpr int glyph_columns = 6;
inline constexpr int glyph_rows = 9;

// One byte a pin row, top row first; bit 5 is the leftmost column.
using Glyph = std::array<std::uint8_t, glyph_rows>;

// The dots of a character: 20 to 7E, and 80 to FE as the PC character set has them; any other
// code has none.
const Glyph& glyph(char character);

}  // namespace cassette::preview
