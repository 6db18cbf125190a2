#pragma once

// Bytes written as a test reads them best: "1B 45 0D 0A".

#include <string>
#include <string_view>

namespace cassette::testing {

// The bytes of two-digit hexadecimal numbers separated by blanks.
inline std::string hex_bytes(std::string_view digits) {
  std::string bytes;
  for (std::size_t at = 0; at + 1 < digits.size(); at += 3) {
    bytes += static_cast<char>(std::stoi(std::string(digits.substr(at, 2)), nullptr, 16));
  }
  return bytes;
}

}  // namespace cassette::testing
