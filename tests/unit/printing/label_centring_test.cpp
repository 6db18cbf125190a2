// Centring a label's lines: half the room left in the line's width, rounded
// down, as leading blanks.

#include "printing/label_centring.h"

#include <gtest/gtest.h>

#include "error_of.h"

namespace cassette::testing {
namespace {

// line only names the case in the test's title; the text that is centred is made of length
// letters.
struct CentringCase {
  const char* line;
  int width;
  int length;
  int blank_count;
};

class CentringTest : public ::testing::TestWithParam<CentringCase> {};

TEST_P(CentringTest, PrefixesHalfTheRoomRoundedDown) {
  const CentringCase& c = GetParam();
  // The text holds no blanks of its own, so any blank found in front was put there by the
  // centring.
  const Text text(c.length, 'x');
  EXPECT_EQ(centre_text(text, c.width), Text(c.blank_count, ' ') + text);
}

// The widths are 35 for the name, 58 for a label line and 59 for a bottom line. An odd remainder
// loses its half: a name of 10 leaves 25 and gets 12 blanks, a bottom line of 4 leaves 55 and gets
// 27. One short of full therefore gets none, the same as full.
INSTANTIATE_TEST_SUITE_P(
    Widths, CentringTest,
    ::testing::Values(CentringCase{"empty name", name_centring_width, 0, 17},
                      CentringCase{"name of 7", name_centring_width, 7, 14},
                      CentringCase{"name of 10", name_centring_width, 10, 12},
                      CentringCase{"name of 34", name_centring_width, 34, 0},
                      CentringCase{"full name", name_centring_width, 35, 0},
                      CentringCase{"empty label line", label_line_centring_width, 0, 29},
                      CentringCase{"read-back packed line", label_line_centring_width, 17, 20},
                      CentringCase{"label line of 44", label_line_centring_width, 44, 7},
                      CentringCase{"label line of 45", label_line_centring_width, 45, 6},
                      CentringCase{"label line of 57", label_line_centring_width, 57, 0},
                      CentringCase{"full label line", label_line_centring_width, 58, 0},
                      CentringCase{"empty bottom line", bottom_line_centring_width, 0, 29},
                      CentringCase{"bottom line of 4", bottom_line_centring_width, 4, 27},
                      CentringCase{"bottom line of 58", bottom_line_centring_width, 58, 0},
                      CentringCase{"full bottom line", bottom_line_centring_width, 59, 0}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in a parameter name, so "read-back
      // packed line" becomes read_back_packed_line. The results must also differ from one another.
      Text name = info.param.line;
      for (char& c : name) {
        c = c == ' ' || c == '-' ? '_' : c;
      }
      return name;
    });

TEST(Centring, ALineWiderThanItsWidthIsAnIllegalFunctionCall) {
  for (const int width :
       {name_centring_width, label_line_centring_width, bottom_line_centring_width}) {
    // One character over is enough for the error, while the cases above show that a text of
    // exactly the width passes.
    EXPECT_EQ(error_of([&] { centre_text(Text(width + 1, 'x'), width); }),
              error_code::illegal_function_call)
        << "width " << width;
  }
}

}  // namespace
}  // namespace cassette::testing
