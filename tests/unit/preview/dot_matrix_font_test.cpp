/*
 * Checks the dot patterns that glyph returns for single characters, each a list of rows with one
 * bit for a column. Two tests go through the printable codes and use a map keyed by the pattern to
 * find blanks and doubles; the others compare chosen letters with drawings, and check which codes
 * are blank and which characters reach the lowest rows.
 */
#include "preview/printer/dot_matrix_font.h"

#include <gtest/gtest.h>

#include <array>
#include <map>

namespace cassette::preview::testing {
namespace {

bool has_dots(const Glyph& rows) {
  for (const std::uint8_t row : rows) {
    if (row != 0) {
      return true;
    }
  }
  return false;
}

TEST(DotMatrixFont, EveryVisibleCharacterHasDotsOfItsOwn) {
  std::map<Glyph, char> seen;
  for (char character = '!'; character <= '~'; ++character) {
    const Glyph& rows = glyph(character);
    EXPECT_TRUE(has_dots(rows)) << character;
    // emplace leaves the map as it is when the pattern is already there, so other then points to
    // the earlier character that looks the same.
    const auto [other, inserted] = seen.emplace(rows, character);
    EXPECT_TRUE(inserted) << character << " looks like " << other->second;
  }
}

// The PC character set's upper half, 80 to FE, as a printer set to its PC 437 table prints it.
TEST(DotMatrixFont, EveryPcCharacterHasDotsOfItsOwn) {
  std::map<Glyph, int> seen;
  // Starts at "!" and not at 80, so the upper half is compared with the lower one too. The counter
  // is an int because a signed char cannot reach FE; the only code skipped below is 7F.
  for (int code = '!'; code <= 0xFE; ++code) {
    if (code > '~' && code < 0x80) {
      continue;
    }
    const Glyph& rows = glyph(static_cast<char>(code));
    EXPECT_TRUE(has_dots(rows)) << code;
    const auto [other, inserted] = seen.emplace(rows, code);
    EXPECT_TRUE(inserted) << code << " looks like " << other->second;
  }
}

// A few letters as they print, "#" a dot: accents above the small letters' rows, capitals
// made a row shorter under theirs.
TEST(DotMatrixFont, AccentedLettersAreDrawnSo) {
  const struct {
    char code;
    std::array<const char*, glyph_rows> rows;
  } letters[] = {
      {'\x82',
       {"...#..", "..#...", ".###..", "#...#.", "#####.", "#.....", ".###..", "......",
        "......"}},  // é
      {'\x81',
       {".#.#..", "......", "#...#.", "#...#.", "#...#.", "#..##.", ".##.#.", "......",
        "......"}},  // ü
      {'\xA4',
       {".##.#.", "#..#..", "#.##..", "##..#.", "#...#.", "#...#.", "#...#.", "......",
        "......"}},  // ñ
      {'\x8E',
       {"#...#.", ".###..", "#...#.", "#...#.", "#####.", "#...#.", "#...#.", "......",
        "......"}},  // Ä
      {'\xE1',
       {".##...", "#..#..", "#..#..", "#.#...", "#..#..", "#...#.", "#.##..", "#.....",
        "#....."}},  // ß
  };
  for (const auto& [code, rows] : letters) {
    Glyph expected{};
    for (int row = 0; row < glyph_rows; ++row) {
      for (int column = 0; column < glyph_columns; ++column) {
        if (rows[row][column] == '#') {
          // The leftmost column is the highest bit. In a row of six, "...#.." has its dot in
          // column 3 and gives 1 << 2 = 4.
          expected[row] |= static_cast<std::uint8_t>(1 << (glyph_columns - 1 - column));
        }
      }
    }
    EXPECT_EQ(glyph(code), expected) << int{static_cast<unsigned char>(code)};
  }
}

// FF is blank as well, which is why the loop over the PC characters ends at FE.
TEST(DotMatrixFont, BlanksAndControlCodesHaveNone) {
  for (const char character : {' ', '\0', '\x1B', '\x7F', '\xFF'}) {
    EXPECT_FALSE(has_dots(glyph(character))) << int{character};
  }
}

// Rows 7 and 8 are the lowest two of the nine. The check works both ways: a listed character must
// reach them and no other may.
TEST(DotMatrixFont, OnlyDescendersReachTheLowestPins) {
  for (char character = '!'; character <= '~'; ++character) {
    const bool descends = glyph(character)[7] != 0 || glyph(character)[8] != 0;
    const bool should = std::string_view("gjpqy,;_").find(character) != std::string_view::npos;
    EXPECT_EQ(descends, should) << character;
  }
}

}  // namespace
}  // namespace cassette::preview::testing
