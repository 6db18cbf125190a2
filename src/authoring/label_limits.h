#pragma once

namespace cassette {

// The longest cassette name and bottom line that the label entry accepts; a
// numbered title's limit is the width of a label line (title_lines.h).
inline constexpr int longest_name = 35;
inline constexpr int longest_bottom_line = 58;

}  // namespace cassette
