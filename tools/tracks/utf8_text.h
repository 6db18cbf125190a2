#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cassette::tracks {

// The characters of UTF-8 text; nothing when the bytes are not UTF-8.
std::optional<std::u32string> utf8_characters(std::string_view text);

}  // namespace cassette::tracks
