/*
 * Tests the number type and its operations where a 24-bit binary type is most delicate: at ties,
 * at changes of binade and at both ends of the range, 2^-128 and 16777215 x 2^103. Operands go
 * through num(), which throws for a double the type cannot hold, so an operation starts from
 * exactly the values in its table. Overflow arrives as an error that error_of turns into a code,
 * while a result that is too small is simply 0.
 */
#include "services/values/number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include "value_test_support.h"

namespace cassette::testing {
namespace {

const double two_m24 = std::ldexp(1.0, -24);

TEST(NumberExact, TakesOnlyValuesOfTheNumberType) {
  EXPECT_EQ(num(16777215).value(), 16777215);
  EXPECT_EQ(largest_number().value(), std::ldexp(16777215.0, 103));
  EXPECT_EQ(smallest_number().value(), std::ldexp(1.0, -128));
  // Zero has a single form, and == could not tell -0.0 from 0.
  EXPECT_FALSE(std::signbit(num(-0.0).value()));
  // Each value breaks one limit: 0.1 and 16777217 need more than 24 bits, 2^-129 is below the
  // smallest magnitude, 2^128 is above the largest, and the last two are not finite.
  for (const double bad :
       {0.1, 16777217.0, std::ldexp(1.0, -129), std::ldexp(1.0, 127) * 2,
        std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_THROW(num(bad), std::invalid_argument) << bad;
  }
}

TEST(IntegerToNumber, IsExactUpTo2To24AndRoundsToEvenBeyond) {
  // Above 2^24 the step is 2, so 16777217 lies between 16777216 and 16777218 and goes to the even
  // significand, 8388608. Near 2147483647 the step is 128, and the result is 2^31.
  const std::vector<std::pair<int, double>> cases = {{0, 0},
                                                     {1, 1},
                                                     {-1, -1},
                                                     {32767, 32767},
                                                     {-32768, -32768},
                                                     {16777216, 16777216},
                                                     {16777217, 16777216},
                                                     {16777219, 16777220},
                                                     {-16777219, -16777220},
                                                     {2147483647, 2147483648.0}};
  for (const auto& [whole, expected] : cases) {
    EXPECT_EQ(integer_to_number(whole).value(), expected) << whole;
  }
}

// Also used for comparisons, where expected holds -1, 0 or 1.
struct ArithmeticCase {
  double a;
  double b;
  double expected;
};

TEST(AddNumbers, RoundsTheExactSumToNearestEven) {
  // From 1 to 2 the step is 2^-23, so 1 + 3 x 2^-24 is one and a half steps above 1 and goes to
  // two, 1 + 4 x 2^-24. Adding 2^101 to the largest number is a quarter step and is lost without
  // an overflow.
  const std::vector<ArithmeticCase> cases = {
      {1, 2, 3},
      {0.5, 0.5, 1},
      {-1.5, 1.5, 0},
      {0, -7, -7},
      {16777215, 1, 16777216},
      {16777216, 1, 16777216},  // a tie, kept even
      {16777216, 3, 16777220},  // a tie, rounded up to even
      {1, 3 * two_m24, 1 + 4 * two_m24},
      {1, -two_m24 / 2, 1},                // a tie just below a power of two
      {1, -3 * two_m24 / 4, 1 - two_m24},  // below a power of two the steps are finer
      {1, std::ldexp(1.0, -60), 1},        // far below the last bit
      {1, -std::ldexp(1.0, -60), 1},
      {std::ldexp(1.0, 100), 1, std::ldexp(1.0, 100)},
      {std::ldexp(16777215.0, 103), std::ldexp(1.0, 101), std::ldexp(16777215.0, 103)},
      {std::ldexp(1.0, -127), -std::ldexp(1.0, -128), std::ldexp(1.0, -128)},
      {std::ldexp(3.0, -129), -std::ldexp(1.0, -127), 0},  // below the smallest magnitude
  };
  for (const auto& c : cases) {
    EXPECT_EQ(add_numbers(num(c.a), num(c.b)).value(), c.expected) << c.a << " + " << c.b;
    EXPECT_EQ(add_numbers(num(c.b), num(c.a)).value(), c.expected) << c.b << " + " << c.a;
  }
}

TEST(MultiplyNumbers, RoundsTheExactProductToNearestEven) {
  // Rounding to 24 bits comes before the test for the smallest magnitude. The product just under
  // 2^-128 that rounds up to it is therefore kept, while 2^-128 x (1 - 2^-24)^2 is still below it
  // after rounding and becomes 0.
  const std::vector<ArithmeticCase> cases = {
      {25, 0.5, 12.5},
      {-17, 0.5, -8.5},
      {0, -3, 0},
      {4095, 4097, 16777215},
      {4097, 4097, 16785408},  // 16785409 is a tie, kept even
      {4097, 4099, 16793604},  // 16793603 is a tie, rounded up to even
      {std::ldexp(1.0, -64), std::ldexp(1.0, -64), std::ldexp(1.0, -128)},
      {std::ldexp(1.0, -64), std::ldexp(1.0, -65), 0},
      // (1 - 2^-24)(1 + 2^-23) x 2^-128 rounds up to the smallest magnitude.
      {std::ldexp(16777215.0, -88), std::ldexp(8388609.0, -87), std::ldexp(1.0, -128)},
      {std::ldexp(16777215.0, -88), std::ldexp(16777215.0, -88), 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(multiply_numbers(num(c.a), num(c.b)).value(), c.expected) << c.a << " x " << c.b;
    EXPECT_EQ(multiply_numbers(num(c.b), num(c.a)).value(), c.expected) << c.b << " x " << c.a;
  }
}

TEST(NumberArithmetic, OverflowAboveTheLargestMagnitude) {
  const Number largest = largest_number();
  const Number half_step = num(std::ldexp(1.0, 102));  // a tie that rounds up to 2^128
  EXPECT_EQ(error_of([&] { add_numbers(largest, largest); }), error_code::overflow);
  // The largest number is 2^127 - 2^103, so half a step more is 2^127 - 2^102, a tie whose even
  // side is 2^127, already out of range.
  EXPECT_EQ(error_of([&] { add_numbers(largest, half_step); }), error_code::overflow);
  EXPECT_EQ(error_of([&] { add_numbers(num(-largest.value()), num(-1e38f)); }),
            error_code::overflow);
  EXPECT_EQ(error_of([&] { multiply_numbers(largest, num(-2)); }), error_code::overflow);
  EXPECT_EQ(error_of([&] { multiply_numbers(num(1e20f), num(1e20f)); }), error_code::overflow);
  EXPECT_EQ(multiply_numbers(largest, num(1)), largest);
}

TEST(CompareNumbers, OrdersBySignThenMagnitude) {
  const std::vector<ArithmeticCase> cases = {{0, 0, 0},
                                             {0, 1, -1},
                                             {-1, 0, -1},
                                             {2, 1, 1},
                                             {-2, -1, -1},
                                             {-1, 1, -1},
                                             {2.5, 2.5, 0},
                                             {std::ldexp(1.0, -128), 0, 1},
                                             {-std::ldexp(1.0, -128), 0, -1}};
  for (const auto& c : cases) {
    EXPECT_EQ(compare_numbers(num(c.a), num(c.b)), c.expected) << c.a << " vs " << c.b;
    // Swapped operands must give the exact negative, so a result of the right sign but another
    // size would fail.
    EXPECT_EQ(compare_numbers(num(c.b), num(c.a)), -c.expected) << c.b << " vs " << c.a;
  }
}

TEST(FloorNumber, GivesTheGreatestWholeNumberNotAbove) {
  // 8388607.5 is the last number with a fraction, since from 2^23 on the step is at least 1. A
  // negative fraction goes down however tiny it is: -2^-128 gives -1.
  const std::vector<std::pair<double, double>> cases = {
      {0, 0},
      {0.5, 0},
      {17.5, 17},
      {3, 3},
      {-0.5, -1},
      {-1.5, -2},
      {-17.5, -18},
      {-3, -3},
      {8388607.5, 8388607},
      {-8388607.5, -8388608},
      {16777215, 16777215},
      {std::ldexp(16777215.0, 103), std::ldexp(16777215.0, 103)},
      {std::ldexp(1.0, -128), 0},
      {-std::ldexp(1.0, -128), -1}};
  for (const auto& [x, expected] : cases) {
    EXPECT_EQ(floor_number(num(x)).value(), expected) << x;
  }
}

TEST(FloorNumber, MakesTheCentringCounts) {
  // Length 10 gives 25 x 0.5 = 12.5 and so 12. Length 36 gives -0.5 and must come out as -1, where
  // cutting off the fraction would give 0.
  const std::vector<std::pair<int, double>> cases = {{0, 17}, {10, 12}, {34, 0}, {35, 0}, {36, -1}};
  for (const auto& [length, expected] : cases) {
    const Number half = multiply_numbers(integer_to_number(35 - length), num(0.5));
    EXPECT_EQ(floor_number(half).value(), expected) << length;
  }
}

TEST(RoundToInteger, TakesHalvesAwayFromZero) {
  // As a 24-bit value 0.49999997 is 0.5 - 2^-25. Adding 0.5 and rounding the sum to 24 bits would
  // give 1, so the half has to be judged without that step.
  const std::vector<std::pair<double, int>> cases = {{0, 0},
                                                     {0.49, 0},
                                                     {-0.49, 0},
                                                     {0.5, 1},
                                                     {-0.5, -1},
                                                     {2.5, 3},
                                                     {-2.5, -3},
                                                     {26.5, 27},
                                                     {43.5, 44},
                                                     {-43.5, -44},
                                                     {43.4999, 43},
                                                     {32767.4, 32767},
                                                     {-32768.4, -32768},
                                                     {std::ldexp(1.0, -128), 0},
                                                     {0.49999997, 0},
                                                     {7, 7}};
  for (const auto& [x, expected] : cases) {
    // As a double 43.4999 needs more than 24 bits, and num() would throw without the cast.
    EXPECT_EQ(round_to_integer(num(static_cast<float>(x))), expected) << x;
  }
}

TEST(RoundToInteger, OverflowsOutsideWholeNumbers) {
  // 32767.5 goes away from zero to 32768 and -32768.5 to -32769, each one past the 16-bit range.
  for (const double x : {32767.5, -32768.5, 40000.0, -40000.0, 1e38}) {
    EXPECT_EQ(error_of([&] { round_to_integer(num(static_cast<float>(x))); }), error_code::overflow)
        << x;
  }
}

}  // namespace
}  // namespace cassette::testing
