/*
 * Rewrites text for display one character at a time: visible looks at the first byte, lets
 * character_length judge anything beyond ASCII, appends the result and drops what it used from the
 * front.
 */
#include "output/visible_text.h"

#include <cstdio>

namespace cassette::output {
namespace {

constexpr unsigned char delete_code = 0x7F;

// The length of the UTF-8 character that starts text, 0 if none does or it is a C1 control.
std::size_t character_length(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  const std::size_t length = lead >= 0xF0 && lead <= 0xF4   ? 4
                             : lead >= 0xE0                 ? 3
                             : lead >= 0xC2 && lead <= 0xDF ? 2
                                                            : 0;
  // The size test must come before text[1] is read, as a sequence may be cut off at the end of the
  // text.
  if (length == 0 || text.size() < length) {
    return 0;
  }
  const auto second = static_cast<unsigned char>(text[1]);
  // No overlong forms, no surrogates, nothing past U+10FFFF, and U+0080 to U+009F are controls.
  const bool second_valid = lead == 0xC2   ? second >= 0xA0 && second <= 0xBF
                            : lead == 0xE0 ? second >= 0xA0 && second <= 0xBF
                            : lead == 0xED ? second >= 0x80 && second <= 0x9F
                            : lead == 0xF0 ? second >= 0x90 && second <= 0xBF
                            : lead == 0xF4 ? second >= 0x80 && second <= 0x8F
                                           : second >= 0x80 && second <= 0xBF;
  // The control U+009B is the bytes C2 9B: 9B is below A0, so C2 is refused here, 9B then fails as
  // a lead byte, and the two show as \xC2\x9B.
  if (!second_valid) {
    return 0;
  }
  for (std::size_t i = 2; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if (next < 0x80 || next > 0xBF) {
      return 0;
    }
  }
  return length;
}

}  // namespace

std::string visible(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  while (!text.empty()) {
    const auto byte = static_cast<unsigned char>(text[0]);
    std::size_t length = 1;
    if (byte < 0x20 || byte == delete_code) {
      shown += '^';
      // Flipping this bit gives the caret letter: ESC, 1B, becomes 5B, which is [, and DEL, 7F,
      // becomes 3F, which is ?.
      shown += static_cast<char>(byte ^ 0x40);
    } else if (byte < 0x80) {
      shown += static_cast<char>(byte);
    } else if ((length = character_length(text)) != 0) {
      shown.append(text.substr(0, length));
    } else {
      // Room for the backslash, the x, two digits and the closing null.
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      shown += escaped;
      // The failed test above left length at 0, and with that the loop would never advance.
      length = 1;
    }
    text.remove_prefix(length);
  }
  return shown;
}

}  // namespace cassette::output
