#pragma once

#include <cmath>
#include <functional>

#include "services/runtime/run_error.h"
#include "services/values/number.h"

namespace cassette::testing {

inline Number num(double value) {
  return Number::exact(value);
}

// (2^24 - 1) x 2^103 and 2^-128.
inline Number largest_number() {
  return num(std::ldexp(16777215.0, 103));
}
inline Number smallest_number() {
  return num(std::ldexp(1.0, -128));
}

// The code of the run-time error that `action` raises, or 0 when it raises none.
inline int error_of(const std::function<void()>& action) {
  try {
    action();
  } catch (const RunError& error) {
    return error.code;
  }
  return 0;
}

}  // namespace cassette::testing
