/*
 * Converts text byte by byte: those from 0x80 to 0x9F go through a table, all others already equal
 * their character's number. A single undefined byte rejects the whole text.
 */
#include "tracks/windows_1252.h"

#include <array>

#include "platform/codec/utf8.h"

namespace cassette::tracks {

namespace {

// The characters of bytes 80 to 9F; 0 where the code page defines none.
constexpr std::array<char16_t, 32> high_controls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

std::optional<std::string> windows_1252_to_utf8(std::string_view text) {
  std::string utf8;
  utf8.reserve(text.size());
  for (const char byte : text) {
    // Cast first, because where char is signed 0xE9 would be negative and widen to a huge number.
    char32_t character = static_cast<unsigned char>(byte);
    if (character >= 0x80 && character < 0xA0) {
      character = high_controls[character - 0x80];
      if (character == 0) {
        return std::nullopt;
      }
    }
    append_utf8(utf8, character);
  }
  return utf8;
}

}  // namespace cassette::tracks
