#pragma once

#include <functional>

#include "services/runtime/run_error.h"

namespace cassette::testing {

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
