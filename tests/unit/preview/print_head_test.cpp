/*
 * Checks the dots and strokes that the print head makes of a page, by counting them and measuring
 * where they lie in inches. For text, dots_of puts a single run on a page of its own and gathers
 * what for_each_character_dot hands to its callback, and extent_of reduces those dots to the box
 * around their centres. The tests hold that box against the character's cell and line, or against
 * the box of the same H in another style. Bit images take the other path: strokes_of gathers the
 * strokes of a pass, which are compared in order with positions worked out by hand.
 */
#include "preview/printer/print_head.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace cassette::preview::testing {
namespace {

constexpr double pin = 1.0 / 72;
constexpr int dots_of_h = 17;  // two columns of 7 and the bar of 3 between them

std::vector<Dot> dots_of(const std::string& text, const Style& style, int x = 0, int y = 0) {
  Page page{vertical_units_per_inch, {TextRun{x, y, text, style}}, {}};
  std::vector<Dot> dots;
  for_each_character_dot(page, [&dots](const Dot& dot) { dots.push_back(dot); });
  return dots;
}

struct Extent {
  double left;
  double right;
  double top;
  double bottom;
};

Extent extent_of(const std::vector<Dot>& dots) {
  // at(0) throws when nothing was struck, so a blank fails the test here; the plain indexing after
  // it relies on that check having run first.
  Extent extent{dots.at(0).x, dots[0].x, dots[0].y, dots[0].y};
  for (const Dot& dot : dots) {
    extent = {std::min(extent.left, dot.x), std::max(extent.right, dot.x),
              std::min(extent.top, dot.y), std::max(extent.bottom, dot.y)};
  }
  return extent;
}

struct StrikeCase {
  const char* name;
  Style style;
  std::size_t dots;
};

TEST(PrintHead, EveryModeStrikesItsDots) {
  // Styles that strike twice multiply: emphasised with double-strike gives 2 * 2 * 17 = 68 dots.
  // Underline adds instead, 17 + 12 = 29.
  const StrikeCase cases[] = {
      {"plain", {}, dots_of_h},
      {"emphasised: each dot twice", {.emphasised = true}, 2 * dots_of_h},
      {"double-strike: each dot twice", {.double_strike = true}, 2 * dots_of_h},
      {"expanded: each column twice", {.expanded = true}, 2 * dots_of_h},
      {"emphasised double-strike", {.emphasised = true, .double_strike = true}, 4 * dots_of_h},
      {"underline: twelve dots along the cell", {.underline = true}, dots_of_h + 12},
      {"condensed", {.pitch = Pitch::condensed}, dots_of_h},
      {"subscript", {.script = Script::subscript}, dots_of_h},
  };
  for (const StrikeCase& entry : cases) {
    EXPECT_EQ(dots_of("H", entry.style).size(), entry.dots) << entry.name;
  }
  EXPECT_TRUE(dots_of(" ", {}).empty());
  // The underline belongs to the cell and not to the glyph, so a space gets its full twelve dots.
  EXPECT_EQ(dots_of(" ", {.underline = true}).size(), 12u);
}

TEST(PrintHead, CharactersStayInTheirCells) {
  // The fifth character of a run at 0.1 inch, on the line one inch down.
  const Extent extent =
      extent_of(dots_of("    H", {}, horizontal_units_per_inch / 10, vertical_units_per_inch));
  // Four blanks of 1/10 inch after the start at 0.1 put the H in the cell from 0.5 to 0.6. The
  // blanks strike nothing, so the box is the H's alone.
  EXPECT_GT(extent.left, 0.5);
  EXPECT_LT(extent.right, 0.6);
  EXPECT_GT(extent.top, 1.0);
  EXPECT_LT(extent.bottom, 1.0 + 7 * pin);
}

// Every PC character of the upper half leaves its dots within its cell and its line.
TEST(PrintHead, PcCharactersStayInTheirCells) {
  // 0xFF is left out of the range. A code that struck no dots would fail too, as extent_of throws
  // on an empty list.
  for (int code = 0x80; code <= 0xFE; ++code) {
    const Extent extent = extent_of(dots_of(std::string(1, static_cast<char>(code)), {}));
    EXPECT_GT(extent.left, 0) << code;
    EXPECT_LT(extent.right, 0.1) << code;
    EXPECT_GT(extent.top, 0) << code;
    EXPECT_LT(extent.bottom, 9 * pin) << code;
  }
}

TEST(PrintHead, PitchAndExpandedSetTheWidth) {
  const double pica = extent_of(dots_of("H", {})).right - extent_of(dots_of("H", {})).left;
  const Extent condensed = extent_of(dots_of("H", {.pitch = Pitch::condensed}));
  EXPECT_NEAR(condensed.right - condensed.left, pica * 10 / 16.5, 1e-9);
  const Extent expanded = extent_of(dots_of("H", {.expanded = true}));
  // The width is taken between outer dot centres. With each column struck twice, the second strike
  // of the last column reaches past double the plain width.
  EXPECT_GT(expanded.right - expanded.left, 2 * pica);
  EXPECT_LT(expanded.right, 0.2);
}

TEST(PrintHead, ScriptsPrintHalfHighInTheirHalfOfTheLine) {
  const Extent full = extent_of(dots_of("H", {}));
  const Extent superscript = extent_of(dots_of("H", {.script = Script::superscript}));
  const Extent subscript = extent_of(dots_of("H", {.script = Script::subscript}));
  EXPECT_NEAR(superscript.bottom - superscript.top, (full.bottom - full.top) / 2, 1e-9);
  EXPECT_NEAR(subscript.bottom - subscript.top, (full.bottom - full.top) / 2, 1e-9);
  EXPECT_LT(superscript.bottom, 4 * pin);
  EXPECT_GT(subscript.top, 4 * pin);
  EXPECT_LT(subscript.bottom, 9 * pin);
}

TEST(PrintHead, ItalicsLeanRight) {
  const auto top_row_left = [](const std::vector<Dot>& dots) {
    const double top = extent_of(dots).top;
    double left = 1;
    for (const Dot& dot : dots) {
      // Comparing doubles exactly works here because top is a copy of one of these very y values.
      if (dot.y == top) {
        left = std::min(left, dot.x);
      }
    }
    return left;
  };
  const std::vector<Dot> upright = dots_of("H", {});
  const std::vector<Dot> italic = dots_of("H", {.italic = true});
  EXPECT_GT(top_row_left(italic), top_row_left(upright));
  EXPECT_DOUBLE_EQ(extent_of(italic).bottom, extent_of(upright).bottom);
}

std::vector<Stroke> strokes_of(const BitImagePass& pass) {
  std::vector<Stroke> strokes;
  for_each_stroke(pass, [&strokes](const Stroke& stroke) { strokes.push_back(stroke); });
  return strokes;
}

// Dots that overlap along a pin's row are one stroke from the first centre to the last; dots
// apart stay apart, a stroke of no length each.
TEST(PrintHead, BitImagePassesStrikeTheirPinsInStrokes) {
  constexpr int k60 = horizontal_units_per_inch / 60;
  constexpr int k240 = horizontal_units_per_inch / 240;
  // Bit n of a column stands for the pin whose centre is n + 0.5 pins down, so 1 | 1 << 8 gives
  // rows 0.5 and 8.5. In the last case the value 2 is row 1.5: columns 0 to 2 join into a stroke
  // from 0 to 2/240, and column 7 stands alone.
  const struct {
    const char* name;
    BitImagePass pass;
    std::vector<std::array<double, 3>> strokes;  // left, right, y
  } cases[] = {
      {"the top and the ninth pin",
       BitImagePass{horizontal_units_per_inch, 0, k60, {1 | 1 << 8}},
       {{1, 1, 0.5 * pin}, {1, 1, 8.5 * pin}}},
      {"dots apart at 60 an inch",
       BitImagePass{0, 0, k60, {1, 1}},
       {{0, 0, 0.5 * pin}, {1.0 / 60, 1.0 / 60, 0.5 * pin}}},
      {"touching dots at 240 an inch, a gap, one more",
       BitImagePass{0, vertical_units_per_inch, k240, {2, 2, 2, 0, 0, 0, 0, 2}},
       {{0, 2.0 / 240, 1 + 1.5 * pin}, {7.0 / 240, 7.0 / 240, 1 + 1.5 * pin}}},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.name);
    const std::vector<Stroke> strokes = strokes_of(entry.pass);
    // Stops the test on a wrong count, since the loop below indexes both lists by the same i.
    ASSERT_EQ(strokes.size(), entry.strokes.size());
    for (std::size_t i = 0; i < strokes.size(); ++i) {
      EXPECT_DOUBLE_EQ(strokes[i].left, entry.strokes[i][0]);
      EXPECT_DOUBLE_EQ(strokes[i].right, entry.strokes[i][1]);
      EXPECT_DOUBLE_EQ(strokes[i].y, entry.strokes[i][2]);
    }
  }
}

}  // namespace
}  // namespace cassette::preview::testing
