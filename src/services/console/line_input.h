#pragma once

#include <optional>

#include "services/console/console.h"
#include "services/values/number.h"
#include "services/values/text.h"

namespace cassette {

// Reads one line at the keyboard with the line editor: the prompt and "? ",
// then the value, asked again until the line converts.
Text input_text(Console& console, const Text& prompt);
Number input_number(Console& console, const Text& prompt);

// The text a typed line yields, or nothing when the line is refused.
std::optional<Text> parse_text_item(const Text& line);

}  // namespace cassette
