#pragma once

#include <string_view>

namespace cassette::author {

// The author's notice on the first title screen.
inline constexpr std::string_view name = "Cassette Label Works";
inline constexpr std::string_view street = "12 Reel Street";
inline constexpr std::string_view city = "Springfield";
inline constexpr std::string_view state = "XX";
inline constexpr std::string_view postal_code = "00000";

}  // namespace cassette::author
