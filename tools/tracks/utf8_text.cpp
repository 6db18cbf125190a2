/*
 * Decodes UTF-8 strictly and looks for control characters in the result. The leading byte gives
 * the length and the first bits, each following byte adds six more, and the finished value is
 * checked for its range. One bad sequence rejects the whole text; empty text gives an empty
 * string, not nothing.
 */
#include "tracks/utf8_text.h"

#include <array>
#include <utility>

namespace cassette::tracks {

namespace {

constexpr char32_t highest_character = 0x10FFFF;

// The leading byte's count of bytes and its bits of the character.
std::optional<std::pair<std::size_t, char32_t>> lead_of(unsigned char byte) {
  if (byte < 0x80) {
    return std::pair{std::size_t{1}, char32_t{byte}};
  }
  if (byte >= 0xC2 && byte <= 0xDF) {
    return std::pair{std::size_t{2}, char32_t{byte & 0x1Fu}};
  }
  if (byte >= 0xE0 && byte <= 0xEF) {
    return std::pair{std::size_t{3}, char32_t{byte & 0x0Fu}};
  }
  if (byte >= 0xF0 && byte <= 0xF4) {
    return std::pair{std::size_t{4}, char32_t{byte & 0x07u}};
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::u32string> utf8_characters(std::string_view text) {
  // Indexed by the count of bytes: the smallest character that needs that many. E0 80 80 decodes
  // to 0, below 0x800, and is refused as overlong.
  static constexpr std::array<char32_t, 5> shortest = {0, 0, 0x80, 0x800, 0x10000};
  std::u32string characters;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = lead_of(static_cast<unsigned char>(text[i]));
    if (!lead || i + lead->first > text.size()) {
      return std::nullopt;
    }
    char32_t character = lead->second;
    for (std::size_t k = 1; k < lead->first; ++k) {
      const auto byte = static_cast<unsigned char>(text[i + k]);
      if ((byte & 0xC0) != 0x80) {
        return std::nullopt;
      }
      // For C3 A9 the lead leaves 3, and 3 << 6 | 0x29 gives 0xE9.
      character = (character << 6) | (byte & 0x3Fu);
    }
    const bool surrogate = character >= 0xD800 && character <= 0xDFFF;
    if (character < shortest[lead->first] || character > highest_character || surrogate) {
      return std::nullopt;
    }
    characters += character;
    i += lead->first;
  }
  return characters;
}

bool has_control_character(std::u32string_view characters) {
  for (const char32_t character : characters) {
    if ((character < 0x20 && character != '\t' && character != '\n' && character != '\r') ||
        (character >= 0x7F && character < 0xA0)) {
      return true;
    }
  }
  return false;
}

}  // namespace cassette::tracks
