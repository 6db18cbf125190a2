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
// As input_number, but a value of `limit` or more is refused like a line that
// is no number.
Number input_number_below(Console& console, const Text& prompt, Number limit);

// The text a typed line yields, or nothing when the line is refused.
std::optional<Text> parse_text_item(const Text& line);

}  // namespace cassette
