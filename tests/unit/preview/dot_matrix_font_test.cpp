/*
 * Checks the glyphs of the printer's font through glyph(), which gives the rows of one character.
 * Visible characters must have dots and differ from one another, blanks and control codes must
 * have none, and only the characters that hang below the line may use rows 7 and 8.
 */
#include "preview/printer/dot_matrix_font.h"

#include <gtest/gtest.h>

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
    // A map takes a key once, so a glyph seen before is not inserted and the entry returned names
    // its earlier owner.
    const auto [other, inserted] = seen.emplace(rows, character);
    EXPECT_TRUE(inserted) << character << " looks like " << other->second;
  }
}

TEST(DotMatrixFont, BlanksAndControlCodesHaveNone) {
  for (const char character : {' ', '\0', '\x1B', '\x7F'}) {
    EXPECT_FALSE(has_dots(glyph(character))) << int{character};
  }
}

TEST(DotMatrixFont, OnlyDescendersReachTheLowestPins) {
  for (char character = '!'; character <= '~'; ++character) {
    const bool descends = glyph(character)[7] != 0 || glyph(character)[8] != 0;
    const bool should = std::string_view("gjpqy,;_").find(character) != std::string_view::npos;
    EXPECT_EQ(descends, should) << character;
  }
}

}  // namespace
}  // namespace cassette::preview::testing
