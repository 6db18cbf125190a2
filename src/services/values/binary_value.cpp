/*
 * Does arithmetic on values held as a wide significand times a power of two. Products are exact; a
 * quotient is cut off and marked inexact when a remainder is left, and round_to_bits uses that
 * mark to round correctly.
 */
#include "services/values/binary_value.h"

#include <algorithm>
#include <cassert>

namespace cassette {

BinaryValue round_to_bits(const BinaryValue& value, int bits) {
  const int length = value.significand.bit_length();
  if (length == 0) {
    assert(!value.inexact);
    return {};
  }
  const int dropped = length - bits;
  if (dropped <= 0) {
    assert(!value.inexact);
    return {value.significand.shifted_left(-dropped), value.exponent + dropped, false};
  }
  WideUint kept = value.significand.shifted_right(dropped);
  const bool half = value.significand.bit(dropped - 1);
  const bool below_half = value.significand.any_low_bits(dropped - 1) || value.inexact;
  int exponent = value.exponent + dropped;
  // Ties go to even. To 3 bits, 11 (1011) keeps 5 and rounds up to 6, while 13 (1101) keeps 6.
  if (half && (below_half || kept.bit(0))) {
    kept = kept + WideUint(1);
    // A carry can add a bit: 15 keeps 7, becomes 8, and is stored as 4 with the exponent one
    // higher.
    if (kept.bit_length() > bits) {
      kept = kept.shifted_right(1);
      ++exponent;
    }
  }
  return {kept, exponent, false};
}

BinaryValue multiply(const BinaryValue& a, const BinaryValue& b) {
  assert(!a.inexact && !b.inexact);
  return {a.significand * b.significand, a.exponent + b.exponent, false};
}

BinaryValue divide(const BinaryValue& a, const BinaryValue& b, int bits) {
  assert(!a.inexact && !b.inexact && !b.significand.is_zero());
  // With the dividend bits + 1 bits longer than the divisor, the quotient
  // has at least bits + 1 bits.
  const int shift = std::max(0, b.significand.bit_length() + bits + 1 - a.significand.bit_length());
  // For 1 / 3 at 24 bits the shift is 26, and the quotient 22369621 has 25 bits.
  const WideDivision division = divide(a.significand.shifted_left(shift), b.significand);
  return {division.quotient, a.exponent - shift - b.exponent, !division.remainder.is_zero()};
}

BinaryValue power_of_ten(int n) {
  return {power_of_five(n), n, false};
}

}  // namespace cassette
