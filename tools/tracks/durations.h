#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cassette::tracks {

// The longest duration a source may give a track: the most that "h:mm:ss"
// writes with five digits of hours. Below a 64-bit sum's limit however many
// tracks are added.
inline constexpr int longest_duration = 99999 * 3600 + 59 * 60 + 59;

// "m:ss" or "h:mm:ss" in seconds; nothing for any other text.
std::optional<int> parse_duration(std::string_view text);
// The same forms back: "3:05", "1:02:03"; a sum of durations as well.
std::string format_duration(std::int64_t seconds);

}  // namespace cassette::tracks
