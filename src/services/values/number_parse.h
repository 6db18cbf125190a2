#pragma once

#include "services/values/number.h"
#include "services/values/text.h"

namespace cassette {

// What a typed line gives as a number.
struct ParsedNumber {
  enum class Outcome { number, refused, overflow };
  Outcome outcome = Outcome::refused;
  Number value;
};

// The conversion of a typed line (at most 255 characters) into a number.
ParsedNumber parse_number_item(const Text& line);

}  // namespace cassette
