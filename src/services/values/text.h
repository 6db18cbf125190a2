#pragma once

#include <string>
#include <string_view>

#include "services/values/number.h"

namespace cassette {

// A text: 0 to 32,767 bytes of the PC character set, a value. The tools hold
// UTF-8 texts too (from files, tags and command lines): there a Text is always
// PC bytes and a plain std::string always UTF-8, and only the conversions of
// platform/codec/pc_charset.h go from one to the other.
using Text = std::string;

inline constexpr int max_text_length = 32767;

int text_length(const Text& text);
// Error 5 when the result would pass 32,767 bytes.
Text concat_text(const Text& a, const Text& b);
// Byte by byte, unsigned: negative, zero or positive.
int compare_text(const Text& a, const Text& b);
// n blanks; error 5 for n < 0.
Text blanks(int n);
// n copies of the first byte of t; error 5 for an empty t (checked first) or n < 0.
Text repeat_char(int n, const Text& t);
// The one-byte text of code; error 5 outside 0 to 255.
Text char_text(int code);
// The text without the blanks and tabs around it; for UTF-8 texts too.
std::string_view trimmed(std::string_view text);
// A byte in upper case: only the ASCII letters have a case in the program's
// names and numbers.
constexpr char ascii_upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The display text of a number: a leading blank or "-", seven significant
// digits, plain or exponent form, no trailing blank.
Text number_to_text(Number x);

}  // namespace cassette
