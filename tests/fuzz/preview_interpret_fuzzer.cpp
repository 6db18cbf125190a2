// libFuzzer entry point: any byte stream must run through the printer model and be drawn to a
// PDF without a crash, a hang or an unbounded model. The PDF goes nowhere.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "output/byte_sink.h"
#include "output/page_writers.h"
#include "preview/layout/page_composer.h"
#include "preview/printer/interpreter.h"

namespace {

// Enough pages to reach every drawing path, few enough for each run to stay quick.
constexpr std::size_t drawn_pages = 4;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace cassette;
  using namespace cassette::preview;
  output::NullSink sink;
  const auto writer = output::pdf_writer(sink, "cassette-label-preview",
                                         {drawn_pages / 2, output::pdf_run_limits.weight,
                                          output::pdf_run_limits.bytes});  // two runs to join
  const auto composer = stock_composer({}, *writer);
  std::size_t pages = 0;
  StreamInterpreter interpreter([&](Page&& page) {
    ++pages;
    composer->add_form(std::move(page), pages <= drawn_pages);
  });
  interpreter.feed(std::span(data, size));
  interpreter.finish();
  composer->finish();
  writer->finish();
  if (pages > max_pages) {
    std::abort();
  }
  return 0;
}
