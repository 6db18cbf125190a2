/*
 * Walks the text from the front, taking one byte or one whole UTF-8 character per pass and
 * appending it unchanged or as an escape. When printable_utf8_length finds no acceptable
 * character, just the lead byte is escaped and the bytes after it are judged afresh.
 */
#include "platform/codec/visible_text.h"

#include <cstdint>

namespace cassette {

namespace {

// The length of the UTF-8 character of a printable code point (U+00A0 and
// above) at the start of `text`, or 0 when there is none there.
std::size_t printable_utf8_length(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t lead = byte(0);
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (length == 0 || lead > 0xF4 || text.size() < length) {
    return 0;
  }
  char32_t code = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) {
      return 0;
    }
    code = (code << 6) | (byte(i) & 0x3F);
  }
  // A code below the minimum for its length is overlong. The two-byte minimum is A0 rather than 80
  // to refuse the C1 controls: C2 85 decodes to 85 and is shown as \xC2\x85.
  constexpr char32_t smallest[] = {0, 0, 0xA0, 0x800, 0x10000};
  const bool valid =
      code >= smallest[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
  return valid ? length : 0;
}

}  // namespace

std::string visible_text(std::string_view text) {
  constexpr char digits[] = "0123456789ABCDEF";
  std::string shown;
  shown.reserve(text.size());
  while (!text.empty()) {
    const auto byte = static_cast<std::uint8_t>(text.front());
    std::size_t taken = 1;
    if (byte == '\t' || (byte >= 0x20 && byte < 0x7F)) {
      shown += text.front();
    } else if (byte < 0x20 || byte == 0x7F) {
      shown += '^';
      shown += static_cast<char>(byte ^ 0x40);
    } else if ((taken = printable_utf8_length(text)) > 0) {
      shown += text.substr(0, taken);
    } else {
      // The failed call left 0 here, with which the loop would never advance.
      taken = 1;
      shown += "\\x";
      shown += digits[byte >> 4];
      shown += digits[byte & 0xF];
    }
    text.remove_prefix(taken);
  }
  return shown;
}

}  // namespace cassette
