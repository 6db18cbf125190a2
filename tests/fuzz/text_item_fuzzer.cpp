// Any typed line yields a text taken from it as typed, or is refused.

#include "fuzz_input.h"
#include "services/console/line_editor.h"
#include "services/console/line_input.h"

namespace cassette::testing {
namespace {

void check(const Text& line) {
  if (const std::optional<Text> text = parse_text_item(line)) {
    require(text->size() <= line.size(), "a text is no longer than its line");
    require(line.find(*text) != Text::npos, "a text is a piece of its line, as typed");
  }
}

}  // namespace
}  // namespace cassette::testing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size <= static_cast<std::size_t>(cassette::max_line_length)) {
    cassette::testing::check(cassette::testing::bytes_of(data, size));
  }
  return 0;
}
