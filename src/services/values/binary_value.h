#pragma once

#include "services/values/wide_uint.h"

namespace cassette {

// A nonnegative binary value, significand x 2^exponent. When `inexact` is set
// the true value lies strictly between that and (significand + 1) x 2^exponent:
// bits were cut off below the significand and not all of them were zero.
struct BinaryValue {
  WideUint significand;
  int exponent = 0;
  bool inexact = false;
};

// The value rounded to `bits` significant bits, to nearest, a tie going to the
// even significand. The result is exact and, unless it is zero, its
// significand has exactly `bits` bits. An inexact value must carry at least
// `bits` + 1 bits, so that what was cut off lies below the rounding bit.
BinaryValue round_to_bits(const BinaryValue& value, int bits);

// The exact product of two exact values.
BinaryValue multiply(const BinaryValue& a, const BinaryValue& b);

// a / b for exact values, b nonzero, cut to at least `bits` + 1 significant
// bits with the remainder kept as `inexact`: exactly what one correct rounding
// to `bits` needs.
BinaryValue divide(const BinaryValue& a, const BinaryValue& b, int bits);

// 10^n, exactly, for 0 <= n <= 110.
BinaryValue power_of_ten(int n);

}  // namespace cassette
