/*
 * Building, comparing and trimming texts as plain bytes, with arguments outside the program's
 * limits ending in the illegal function call error.
 */
#include "services/values/text.h"

#include "services/runtime/run_error.h"

namespace cassette {

namespace {

// Runs before the count is converted to an unsigned size, where a negative one would turn into a
// huge length.
void check_count(int n) {
  if (n < 0 || n > max_text_length) {
    fatal_error(error_code::illegal_function_call);
  }
}

}  // namespace

int text_length(const Text& text) {
  return static_cast<int>(text.size());
}

Text concat_text(const Text& a, const Text& b) {
  // The length is checked before any room is taken for the result.
  if (a.size() + b.size() > static_cast<std::size_t>(max_text_length)) {
    fatal_error(error_code::illegal_function_call);
  }
  Text joined;
  joined.reserve(a.size() + b.size());
  joined.append(a).append(b);
  return joined;
}

int compare_text(const Text& a, const Text& b) {
  // std::string compares its bytes as unsigned char.
  const int order = a.compare(b);
  return (order > 0) - (order < 0);
}

Text blanks(int n) {
  check_count(n);
  return Text(static_cast<std::size_t>(n), ' ');
}

Text repeat_char(int n, const Text& t) {
  // An empty t has no first byte to copy, so it is refused even when n is 0.
  if (t.empty()) {
    fatal_error(error_code::illegal_function_call);
  }
  check_count(n);
  return Text(static_cast<std::size_t>(n), t.front());
}

Text char_text(int code) {
  if (code < 0 || code > 255) {
    fatal_error(error_code::illegal_function_call);
  }
  return Text(1, static_cast<char>(code));
}

// The result is a view into the caller's bytes and must not outlive them. For two blanks, "ab" and
// a blank, first is 2 and the last kept byte 3, so the length is 3 + 1 - 2 = 2.
std::string_view trimmed(std::string_view text) {
  constexpr std::string_view blanks = " \t";
  const std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(blanks) + 1 - first);
}

}  // namespace cassette
