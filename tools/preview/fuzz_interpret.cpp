// libFuzzer entry point: any byte stream must run through the printer model without a crash,
// a hang or an unbounded model.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "preview/interpreter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const cassette::preview::PageModel model = cassette::preview::interpret(std::span(data, size));
  if (model.pages.size() > cassette::preview::max_pages) {
    std::abort();
  }
  return 0;
}
