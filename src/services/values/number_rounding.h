#pragma once

#include <optional>

#include "services/values/binary_value.h"
#include "services/values/number.h"

namespace cassette {

// The number nearest to the value, negated when `negative`: rounded to 24
// bits (nearest, ties to even), 0 below the smallest magnitude, nothing above
// the largest.
std::optional<Number> nearest_number(bool negative, const BinaryValue& magnitude);

// The exact magnitude of x, with a 24-bit significand (0 for zero).
BinaryValue magnitude_of(Number x);

}  // namespace cassette
