#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cassette::tracks {

// The characters of UTF-8 text; nothing when the bytes are not UTF-8.
std::optional<std::u32string> utf8_characters(std::string_view text);

// Whether text holds a control character (C0 but the tab and line ends,
// DEL, C1), which no title or list has.
bool has_control_character(std::u32string_view characters);

}  // namespace cassette::tracks
