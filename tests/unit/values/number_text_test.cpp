/*
 * Fixes the shown text of numbers: a blank or a minus in front, at most seven significant digits,
 * no 0 before the point, and exponent form where plain digits do not fit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "services/values/text.h"
#include "value_test_support.h"

namespace cassette::testing {
namespace {

// The value must fit in 24 bits for num() to take it, hence the f suffix on fractions such as
// 0.01.
struct TextCase {
  double value;
  Text text;
};

TEST(NumberToText, ShowsSevenSignificantDigitsInPlainOrExponentForm) {
  // Plain form holds while seven places after the point are enough: 1.5E-06 fits as .0000015, but
  // 1.5E-07 would need eight. 5368709 x 2^-29 is 0.00999999978, whose eighth digit carries through
  // the nines to .01.
  const std::vector<TextCase> cases = {
      {0, " 0"},
      {1, " 1"},
      {30, " 30"},
      {-1.5, "-1.5"},
      {0.5, " .5"},
      {-0.5, "-.5"},
      {0.01f, " .01"},
      {1.0f / 3.0f, " .3333333"},
      {1234567.5, " 1234568"},
      {1234568.5, " 1234569"},  // a half goes up, not to even
      {12345678, " 1.234568E+07"},
      {10000000, " 1E+07"},
      {9999999, " 9999999"},
      {16777216, " 1.677722E+07"},
      {-16777215, "-1.677722E+07"},
      {1e-7f, " .0000001"},
      {1.5e-6f, " .0000015"},
      {1.5e-7f, " 1.5E-07"},
      {1e-8f, " 1E-08"},
      {0.000123456789f, " 1.234568E-04"},
      {0.1f, " .1"},
      {100, " 100"},
      {1000000, " 1000000"},
      {123.25, " 123.25"},
      {0.015625, " .015625"},
      {std::ldexp(16777215.0, 103), " 1.701412E+38"},
      {-std::ldexp(16777215.0, 103), "-1.701412E+38"},
      {std::ldexp(1.0, -128), " 2.938736E-39"},
      {1e38f, " 1E+38"},
      // Carries through nines raise the exponent.
      {std::ldexp(5368709.0, -29), " .01"},
      {std::ldexp(8796093.0, -43), " .000001"},
      {99999997952.0, " 1E+11"},
      {std::ldexp(16777215.0, -24), " .9999999"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(number_to_text(num(c.value)), c.text) << c.value;
  }
}

TEST(NumberToText, NumbersTitlesWithoutTrailingBlank) {
  for (int i = 1; i <= 30; ++i) {
    EXPECT_EQ(number_to_text(integer_to_number(i)), " " + std::to_string(i));
  }
}

}  // namespace
}  // namespace cassette::testing
