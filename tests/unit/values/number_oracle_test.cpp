/*
 * Checks number parsing, arithmetic and number text against the oracle functions on large random
 * samples. Parsing and arithmetic results are reduced to an Expectation, an outcome plus a value,
 * so that one comparison covers numbers and overflows alike; text is compared directly. Lines and
 * operands come from generators with fixed seeds, made afresh for each kind of line and each test,
 * so a failure comes back with the same input on the next run. The loops print their first ten
 * disagreements and then require the total to be zero.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iostream>
#include <random>
#include <string>

#include "exact_oracle.h"
#include "oracle_lines.h"
#include "services/values/number_parse.h"
#include "value_test_support.h"

namespace cassette::testing {
namespace {

using Outcome = ParsedNumber::Outcome;

std::string shown(const Expectation& expectation) {
  switch (expectation.outcome) {
    case Outcome::refused:
      return "refused";
    case Outcome::overflow:
      return "overflow";
    case Outcome::number:
      break;
  }
  // Hexadecimal shows the value exactly, so two results that differ only in the last bit do not
  // print alike.
  char hex[64];
  std::snprintf(hex, sizeof hex, "%a", expectation.value);
  return hex;
}

Expectation conversion_of(const Text& line) {
  const ParsedNumber parsed = parse_number_item(line);
  // The value is forced to 0 unless a number came out, because the defaulted equality of
  // Expectation compares it for refusals and overflows too.
  return {parsed.outcome, parsed.outcome == Outcome::number ? parsed.value.value() : 0};
}

Expectation outcome_of(const std::function<Number()>& operation) {
  Expectation outcome{Outcome::number, 0};
  if (const int error = error_of([&] { outcome.value = operation().value(); })) {
    // A different error code fails here without stopping the run, since EXPECT_EQ is not fatal.
    EXPECT_EQ(error, error_code::overflow);
    return {Outcome::overflow, 0};
  }
  return outcome;
}

// Converts `count` lines of one kind and compares each with the oracle.
void expect_oracle_agrees(const char* kind, int count, Text (OracleLines::*make)()) {
  OracleLines lines(20240601);
  int disagreements = 0;
  for (int i = 0; i < count; ++i) {
    const Text line = lines.scattered((lines.*make)());
    const Expectation expected = oracle_parse(line);
    const Expectation actual = conversion_of(line);
    // The counter moves only on a disagreement; past ten it still counts but nothing more is
    // printed.
    if (!(actual == expected) && ++disagreements <= 10) {
      ADD_FAILURE() << kind << " \"" << line << "\": " << shown(actual) << ", oracle "
                    << shown(expected);
    }
  }
  EXPECT_EQ(disagreements, 0) << kind;
  std::cout << "oracle lines, " << kind << ": " << count << '\n';
}

TEST(ParseNumberItemOracle, LongDigitStrings) {
  expect_oracle_agrees("long digits", 25000, &OracleLines::long_digits);
}

TEST(ParseNumberItemOracle, HalfwayCasesAt24Bits) {
  expect_oracle_agrees("halfway at 24 bits", 25000, &OracleLines::halfway_24);
}

TEST(ParseNumberItemOracle, HalfwayCasesAt56Bits) {
  expect_oracle_agrees("halfway at 56 bits", 30000, &OracleLines::halfway_56);
}

TEST(ParseNumberItemOracle, EdgesOfTheRange) {
  expect_oracle_agrees("range edges", 20000, &OracleLines::range_edges);
}

TEST(ParseNumberItemOracle, ExponentEdges) {
  expect_oracle_agrees("exponent edges", 15000, &OracleLines::exponent_edges);
}

TEST(ParseNumberItemOracle, BasedConstants) {
  expect_oracle_agrees("based constants", 15000, &OracleLines::based);
}

TEST(ParseNumberItemOracle, MutatedLines) {
  expect_oracle_agrees("mutated lines", 20000, &OracleLines::mutated);
}

// Numbers spread over every binade, with some at the ends of the range.
class RandomNumbers {
 public:
  double next() {
    // A 24-bit significand with its top bit set, times 2^-151 to 2^103, covers the type from 2^23
    // x 2^-151 = 2^-128 up to 16777215 x 2^103. Zero never comes out.
    const unsigned long significand = (1UL << 23) | (random_() & ((1UL << 23) - 1));
    const int exponent = static_cast<int>(random_() % 255) - 151;
    const double magnitude = std::ldexp(static_cast<double>(significand), exponent);
    return random_() % 2 == 0 ? magnitude : -magnitude;
  }
  // A number near `x`: the same exponent give or take a few.
  double near(double x) {
    int exponent = 0;
    std::frexp(x, &exponent);
    const unsigned long significand = (1UL << 23) | (random_() & ((1UL << 23) - 1));
    // frexp puts the fraction in [0.5, 1), so exponent - 24 is the scale of x as a 24-bit integer:
    // x = 1 gives exponent 1 and scale -23, and 2^23 x 2^-23 = 1. Taking off up to 29 more reaches
    // operands too small to change a sum, and the clamp keeps the result within the type.
    const int shift = std::clamp(exponent - 24 - static_cast<int>(random_() % 30), -151, 103);
    const double magnitude = std::ldexp(static_cast<double>(significand), shift);
    return random_() % 2 == 0 ? magnitude : -magnitude;
  }

 private:
  std::mt19937_64 random_{20240601};
};

TEST(NumberArithmeticOracle, SumsAndProductsAreRoundedOnce) {
  RandomNumbers numbers;
  int disagreements = 0;
  constexpr int pairs = 100000;
  for (int i = 0; i < pairs; ++i) {
    const double a = numbers.next();
    // Half of the pairs are close in size; with independent exponents one operand would often
    // vanish in the sum.
    const double b = i % 2 == 0 ? numbers.near(a) : numbers.next();
    const Expectation sum = outcome_of([&] { return add_numbers(num(a), num(b)); });
    const Expectation product = outcome_of([&] { return multiply_numbers(num(a), num(b)); });
    if (!(sum == oracle_add(a, b)) && ++disagreements <= 10) {
      ADD_FAILURE() << a << " + " << b << ": " << shown(sum) << ", oracle "
                    << shown(oracle_add(a, b));
    }
    if (!(product == oracle_multiply(a, b)) && ++disagreements <= 10) {
      ADD_FAILURE() << a << " x " << b << ": " << shown(product) << ", oracle "
                    << shown(oracle_multiply(a, b));
    }
  }
  EXPECT_EQ(disagreements, 0);
}

TEST(NumberToTextOracle, ShowsTheExactValueRoundedToSevenDigits) {
  RandomNumbers numbers;
  int disagreements = 0;
  for (int i = 0; i < 100000; ++i) {
    const double x = numbers.next();
    if (number_to_text(num(x)) != oracle_number_text(x) && ++disagreements <= 10) {
      ADD_FAILURE() << shown({Outcome::number, x}) << ": \"" << number_to_text(num(x))
                    << "\", oracle \"" << oracle_number_text(x) << '"';
    }
  }
  EXPECT_EQ(disagreements, 0);
}

}  // namespace
}  // namespace cassette::testing
