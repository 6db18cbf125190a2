#include "platform/codec/terminal_colors.h"

#include <gtest/gtest.h>

namespace cassette::testing {
namespace {

TEST(TerminalColors, PcColoursInAnsiOrder) {
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc) {
    EXPECT_EQ(ansi_color(pc), expected[pc]) << "PC colour " << pc;
  }
}

struct Case {
  std::uint8_t attribute;
  int colors;
  CellColors look;
};

class AttributeLooks : public ::testing::TestWithParam<Case> {};

TEST_P(AttributeLooks, OnTheTerminal) {
  EXPECT_EQ(cell_colors(GetParam().attribute, GetParam().colors), GetParam().look)
      << "attribute " << int{GetParam().attribute} << " on " << GetParam().colors << " colours";
}

INSTANTIATE_TEST_SUITE_P(
    Attributes, AttributeLooks,
    ::testing::Values(Case{0x07, 256, {7, 0, false, false}},  // the start: light grey on black
                      Case{0x71, 256, {4, 7, false, false}},  // blue on light grey
                      Case{0x42, 256, {2, 1, false, false}},  // green on red
                      Case{0x17, 256, {7, 4, false, false}},  // light grey on blue
                      Case{0x1E, 16, {11, 4, false, false}},  // yellow on blue
                      Case{0x1E, 8, {3, 4, true, false}},     // yellow is bold brown on 8 colours
                      Case{0x08, 8, {0, 0, true, false}},     // dark grey is bold black
                      Case{0xFF, 256, {15, 7, false, true}},  // blinking white on light grey
                      Case{0x9C, 8, {1, 4, true, true}}));    // blinking light red on blue

TEST(TerminalColors, TheFrameTakesAllSixteenColours) {
  EXPECT_EQ(frame_color(1, 256), 4);
  EXPECT_EQ(frame_color(9, 256), 12);
  EXPECT_EQ(frame_color(9, 8), 4);
}

}  // namespace
}  // namespace cassette::testing
