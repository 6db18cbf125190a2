#pragma once

#include <cstdint>

namespace cassette {

// A whole number: what counts, codes and lengths are.
using Whole = std::int16_t;

// The program's number: a binary floating-point value with a 24-bit
// significand, magnitudes from 2^-128 to (1 - 2^-24) x 2^127, one zero without
// sign, no infinities and no not-a-number.
class Number {
 public:
  constexpr Number() = default;

  // A value that already has the number type's form (at most 24 significant
  // bits, inside the range); anything else is a programming error and throws
  // std::invalid_argument.
  static Number exact(double value);

  // The value held, exactly.
  constexpr double value() const { return value_; }

  friend constexpr bool operator==(Number, Number) = default;

 private:
  explicit constexpr Number(double value) : value_(value) {}
  double value_ = 0;
};

Number integer_to_number(int whole);
// a + b and a x b, rounded to 24 bits (nearest, ties to even); error 6
// "Overflow" above the largest magnitude, 0 below the smallest.
Number add_numbers(Number a, Number b);
Number multiply_numbers(Number a, Number b);
// Negative, zero or positive as a is less than, equal to or greater than b.
int compare_numbers(Number a, Number b);
Number floor_number(Number x);
// Halves away from zero; error 6 outside -32,768 to 32,767 after rounding.
Whole round_to_integer(Number x);

}  // namespace cassette
