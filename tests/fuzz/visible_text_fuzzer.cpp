// Outside text made visible, fed arbitrary bytes: what comes out holds no
// control character but the tab, C0, DEL and C1 alike, is UTF-8 throughout,
// and keeps every printable ASCII byte in its order.

#include <string>

#include "fuzz_input.h"
#include "platform/codec/visible_text.h"

namespace cassette::testing {
namespace {

// Calls `take` with each code point of `text`; false when it is no UTF-8.
bool each_code_point(const std::string& text, auto&& take) {
  std::size_t at = 0;
  while (at < text.size()) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if ((lead >= 0x80 && lead < 0xC2) || lead > 0xF4 || at + length > text.size()) {
      return false;
    }
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
      const auto next = static_cast<unsigned char>(text[at + i]);
      if ((next & 0xC0) != 0x80) {
        return false;
      }
      code = (code << 6) | (next & 0x3F);
    }
    take(code);
    at += length;
  }
  return true;
}

void check(const std::uint8_t* data, std::size_t size) {
  const std::string text = bytes_of(data, size);
  const std::string shown = visible_text(text);
  bool controls = false;
  const bool utf8 = each_code_point(shown, [&](char32_t code) {
    controls = controls || (code < 0x20 && code != '\t') || (code >= 0x7F && code < 0xA0);
  });
  require(utf8, "the text shown is UTF-8");
  require(!controls, "no control character but the tab is left");
  std::string printable;
  for (const char c : text) {
    if (c >= 0x20 && c < 0x7F) {
      printable += c;
    }
  }
  std::size_t found = 0;
  for (const char c : printable) {
    found = shown.find(c, found);
    require(found != std::string::npos, "every printable ASCII byte is kept, in order");
    ++found;
  }
}

}  // namespace
}  // namespace cassette::testing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  cassette::testing::check(data, size);
  return 0;
}
