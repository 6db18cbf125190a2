// A panel's lines fitted with a face whose every character is half as wide as the size: titles
// wrapped onto further lines and never cut, their times in a column of their own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "card/drawing/panel_fitting.h"

namespace cassette::card {
namespace {

class EvenFace : public TextFace {
 public:
  TextExtent measure(const CardLine& line, double size) const override {
    return {0.5 * size * static_cast<double>(line.text.size()), 1.2 * size};
  }
  void draw(cairo_t*, const CardLine&, double) const override {}
  std::string shown_text(const CardLine& line) const override { return line.text; }
};

std::vector<CardLine> side(const std::vector<std::pair<Text, Text>>& titles) {
  std::vector<CardLine> lines{{Role::heading, "SIDE A  12:00", {}, 0}};
  for (std::size_t i = 0; i < titles.size(); ++i) {
    const Text number = std::to_string(i + 1) + ". ";
    lines.push_back({Role::title, number + titles[i].first, titles[i].second, number.size()});
  }
  return lines;
}

const FittingRules wrapping{11, 5, true, true};

TEST(PanelFitting, ALongTitleWrapsWholeBesideItsTime) {
  const std::vector<CardLine> lines =
      side({{"Tears for Fears - Everybody Wants to Rule the World", "4:11"}, {"Short", "3:00"}});
  // 30 characters of 11 points across, and room for many lines.
  const PanelFit fit = fit_panel(EvenFace(), lines, 165, 400, wrapping);
  ASSERT_TRUE(fit.fits());
  EXPECT_EQ(fit.size, 11);
  Text words;
  std::vector<const PlacedLine*> times;
  for (const PlacedLine& placed : fit.lines) {
    if (placed.line.text == "4:11" || placed.line.text == "3:00") {
      times.push_back(&placed);
      EXPECT_DOUBLE_EQ(placed.x + placed.width, 165);
      continue;
    }
    if (placed.line.role == Role::title) {
      words += (words.empty() ? "" : " ") + placed.line.text;
      // Clear of the time's column: its width and a gap.
      EXPECT_LE(placed.x + placed.width, 165 - 4 * 5.5 - 0.8 * 11) << placed.line.text;
    }
  }
  EXPECT_EQ(words, "1. Tears for Fears - Everybody Wants to Rule the World 2. Short");
  ASSERT_EQ(times.size(), 2u);
  // The time stands on the title's first line; the lines the title wraps onto are indented
  // under its first word.
  EXPECT_DOUBLE_EQ(times[0]->y, fit.lines[1].y);
  EXPECT_DOUBLE_EQ(fit.lines[2].x, 0.5 * 11 * 3);
  EXPECT_GT(fit.lines[2].y, fit.lines[1].y);
}

TEST(PanelFitting, TitlesWrapRatherThanShrinkAndShrinkWhenTheyMust) {
  const std::vector<CardLine> few = side({{"A title of a good many words indeed", "4:00"}});
  EXPECT_EQ(fit_panel(EvenFace(), few, 165, 400, wrapping).size, 11);
  // Without wrapping, the same title is set smaller to go on one line.
  FittingRules whole = wrapping;
  whole.wrap = false;
  EXPECT_LT(fit_panel(EvenFace(), few, 165, 400, whole).size, 11);
  std::vector<std::pair<Text, Text>> many(40, {"A title of a good many words indeed", "4:00"});
  const PanelFit crowded = fit_panel(EvenFace(), side(many), 165, 400, wrapping);
  ASSERT_TRUE(crowded.fits());
  EXPECT_LT(crowded.size, 8);
  // A word wider than the column cannot be wrapped: the panel overflows at the smallest size.
  const std::vector<CardLine> wide = side({{Text(80, 'x'), "4:00"}});
  EXPECT_FALSE(fit_panel(EvenFace(), wide, 165, 400, wrapping).fits());
}

TEST(PanelFitting, TheNameKeepsItsLargerSize) {
  std::vector<CardLine> lines{{Role::name, "MIX", {}, 0}};
  const std::vector<CardLine> list =
      side(std::vector<std::pair<Text, Text>>(30, {"A title of a good many words indeed", "4:00"}));
  lines.insert(lines.end(), list.begin(), list.end());
  const PanelFit fit = fit_panel(EvenFace(), lines, 165, 400, wrapping);
  ASSERT_TRUE(fit.fits());
  EXPECT_LT(fit.size, 11);
  EXPECT_DOUBLE_EQ(fit.lines[0].size, 11 * 1.7);
}

}  // namespace
}  // namespace cassette::card
