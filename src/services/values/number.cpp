/*
 * Arithmetic on numbers of 24 significant bits, done on whole significands rather than on the
 * stored doubles. Sums and products take their operands apart into a significand and a power of
 * two, combine them exactly in 64 bits and round once through nearest_number. Its result is built
 * by Number::exact, which throws on a double that is not of the number's form. A result too small
 * becomes zero; one too large ends in the overflow error.
 */
#include "services/values/number.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <utility>

#include "services/runtime/run_error.h"
#include "services/values/number_rounding.h"

namespace cassette {

namespace {

constexpr int significand_bits = 24;
// Exponents of the lowest significand bit: 2^-128 is 2^23 x 2^-151, and the
// largest magnitude is (2^24 - 1) x 2^103.
constexpr int lowest_exponent = -151;
constexpr int highest_exponent = 103;

// x as a signed 24-bit significand times 2^exponent.
struct SignedParts {
  std::int64_t significand;
  int exponent;
};

SignedParts signed_parts(Number x) {
  const BinaryValue magnitude = magnitude_of(x);
  const auto significand = static_cast<std::int64_t>(magnitude.significand.low64());
  return {x.value() < 0 ? -significand : significand, magnitude.exponent};
}

Number nearest_or_overflow(std::int64_t significand, int exponent) {
  const std::optional<Number> result = nearest_number(
      significand < 0, {static_cast<std::uint64_t>(std::abs(significand)), exponent, false});
  if (!result) {
    fatal_error(error_code::overflow);
  }
  return *result;
}

}  // namespace

Number Number::exact(double value) {
  // Negative zero compares equal to 0 as well, so it comes out as the one unsigned zero.
  if (value == 0) {
    return Number();
  }
  int exponent = 0;
  const double significand = std::ldexp(std::frexp(std::fabs(value), &exponent), significand_bits);
  // Infinity equals its own floor and would pass the whole-number test, hence the separate finite
  // test.
  if (!std::isfinite(value) || significand != std::floor(significand) ||
      exponent - significand_bits < lowest_exponent ||
      exponent - significand_bits > highest_exponent) {
    throw std::invalid_argument("not a value of the number type");
  }
  return Number(value);
}

std::optional<Number> nearest_number(bool negative, const BinaryValue& magnitude) {
  const BinaryValue rounded = round_to_bits(magnitude, significand_bits);
  // The range is tested after rounding because rounding can carry: (2^25 - 1) x 2^102 becomes 2^23
  // x 2^104, which is past the largest magnitude.
  if (rounded.significand.is_zero() || rounded.exponent < lowest_exponent) {
    return Number();
  }
  if (rounded.exponent > highest_exponent) {
    return std::nullopt;
  }
  const double value =
      std::ldexp(static_cast<double>(rounded.significand.low64()), rounded.exponent);
  return Number::exact(negative ? -value : value);
}

BinaryValue magnitude_of(Number x) {
  if (x.value() == 0) {
    return {};
  }
  int exponent = 0;
  const double fraction = std::frexp(std::fabs(x.value()), &exponent);
  // For 1, frexp gives 0.5 and exponent 1, hence 2^23 x 2^-23.
  return {static_cast<std::uint64_t>(std::ldexp(fraction, significand_bits)),
          exponent - significand_bits, false};
}

Number integer_to_number(int whole) {
  return nearest_or_overflow(static_cast<std::int64_t>(whole), 0);
}

Number add_numbers(Number a, Number b) {
  // Zero's parts have exponent 0, so beside 2^-100 (exponent -123) it would count as the larger
  // part, 123 apart, and the sum would come out as 0.
  if (a.value() == 0) {
    return b;
  }
  if (b.value() == 0) {
    return a;
  }
  SignedParts larger = signed_parts(a);
  SignedParts smaller = signed_parts(b);
  if (larger.exponent < smaller.exponent) {
    std::swap(larger, smaller);
  }
  const int gap = larger.exponent - smaller.exponent;
  // Further apart, the smaller part stays far below half a unit of the larger
  // one's last bit and the rounded sum is the larger part itself.
  constexpr int widest_exact_gap = 38;
  if (gap > widest_exact_gap) {
    return nearest_or_overflow(larger.significand, larger.exponent);
  }
  // Even at the widest gap the shifted significand stays below 2^62, so the sum is exact in 64
  // signed bits.
  return nearest_or_overflow(larger.significand * (std::int64_t{1} << gap) + smaller.significand,
                             smaller.exponent);
}

Number multiply_numbers(Number a, Number b) {
  const SignedParts x = signed_parts(a);
  const SignedParts y = signed_parts(b);
  return nearest_or_overflow(x.significand * y.significand, x.exponent + y.exponent);
}

int compare_numbers(Number a, Number b) {
  return (a.value() > b.value()) - (a.value() < b.value());
}

Number floor_number(Number x) {
  return Number::exact(std::floor(x.value()));
}

Whole round_to_integer(Number x) {
  const double magnitude = std::fabs(x.value());
  double whole = std::floor(magnitude);
  if (magnitude - whole >= 0.5) {
    whole += 1;
  }
  const double result = x.value() < 0 ? -whole : whole;
  // Tested after rounding and before the cast: 32767.5 has become 32768 and overflows, while
  // -32768.25 has become -32768 and passes.
  if (result < -32768 || result > 32767) {
    fatal_error(error_code::overflow);
  }
  return static_cast<Whole>(result);
}

}  // namespace cassette
