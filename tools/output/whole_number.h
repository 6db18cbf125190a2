// Numbers in the tools' command lines and data files.
#pragma once

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

namespace cassette::output {

inline constexpr double millimetres_per_inch = 25.4;

// The number that the whole text is, or nothing when any of it is not part of the number.
template <typename Number>
std::optional<Number> whole_number(std::string_view text) {
  Number number{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return number;
}

// Two numbers joined by `separator`, in inches, or in millimetres with "mm" after the second
// ("in" may be written too); converted to inches.
inline std::optional<std::pair<double, double>> parse_inches_pair(std::string_view text,
                                                                  char separator) {
  double scale = 1;
  if (text.ends_with("mm")) {
    text.remove_suffix(2);
    scale = 1 / millimetres_per_inch;
  } else if (text.ends_with("in")) {
    text.remove_suffix(2);
  }
  const std::size_t split = text.find(separator);
  if (split == std::string_view::npos) {
    return std::nullopt;
  }
  const auto first = whole_number<double>(text.substr(0, split));
  const auto second = whole_number<double>(text.substr(split + 1));
  // "nan" and "inf" are numbers to from_chars, but no length.
  if (!first || !second || !std::isfinite(*first) || !std::isfinite(*second)) {
    return std::nullopt;
  }
  return std::pair{*first * scale, *second * scale};
}

}  // namespace cassette::output
