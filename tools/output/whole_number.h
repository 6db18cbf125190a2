// Numbers in the tools' command lines and data files.
#pragma once

#include <charconv>
#include <optional>
#include <string_view>
#include <system_error>

namespace cassette::output {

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

}  // namespace cassette::output
