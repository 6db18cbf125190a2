#pragma once

#include "services/values/text.h"

namespace cassette {

// The widths the label's lines are centred in.
inline constexpr int name_centring_width = 35;
inline constexpr int label_line_centring_width = 58;
inline constexpr int bottom_line_centring_width = 59;

// The text after the blanks that centre it in `width`: half the room left,
// rounded down. A text wider than `width` is error 5, since no count of
// blanks can centre it.
Text centre_text(const Text& text, int width);

}  // namespace cassette
