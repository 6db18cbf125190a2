// Any typed line yields a text taken from it, or is refused.

#include "fuzz_input.h"
#include "services/console/line_editor.h"
#include "services/console/line_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace cassette;
  using testing::require;
  if (size > static_cast<std::size_t>(max_line_length)) {
    return 0;
  }
  const Text line = testing::bytes_of(data, size);
  if (const std::optional<Text> text = parse_text_item(line)) {
    require(text->size() <= line.size(), "a text is no longer than its line");
    require(line.find(*text) != Text::npos, "a text is a piece of its line, as typed");
  }
  return 0;
}
