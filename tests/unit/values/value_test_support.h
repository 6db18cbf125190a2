/*
 * Makes exact Number values for the tests, up to the largest and smallest magnitudes.
 */
#pragma once

#include <cmath>

#include "error_of.h"
#include "services/values/number.h"

namespace cassette::testing {

inline Number num(double value) {
  return Number::exact(value);
}

// (2^24 - 1) x 2^103 and 2^-128.
inline Number largest_number() {
  // 16777215 is 2^24 - 1; ldexp changes only the exponent, so the double is exact.
  return num(std::ldexp(16777215.0, 103));
}
inline Number smallest_number() {
  return num(std::ldexp(1.0, -128));
}

}  // namespace cassette::testing
