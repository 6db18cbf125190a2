#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cassette::tracks {

// "m:ss" or "h:mm:ss" in seconds; nothing for any other text.
std::optional<int> parse_duration(std::string_view text);
// The same forms back: "3:05", "1:02:03".
std::string format_duration(int seconds);

}  // namespace cassette::tracks
