// The drawing written page by page as a PDF, an SVG or a PNG, at true physical size. None of
// them holds more than the page in progress (a PNG: a band of rows and the pages across it).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "output/byte_sink.h"
#include "output/output_page.h"

namespace cassette::output {

inline constexpr double points_per_inch = 72;

// A page of the PDF for each page, each of its own size; creator names the program that made it.
std::unique_ptr<PageWriter> pdf_writer(ByteSink& sink, std::string creator,
                                       const RunLimits& limits = pdf_run_limits);

// The strip formats show the pages one under another; they must be told its size first.
struct StripSize {
  double width = 0;  // inches: the widest page
  double height = 0;
};

std::unique_ptr<PageWriter> svg_writer(ByteSink& sink, const StripSize& size,
                                       const RunLimits& limits = svg_run_limits);

// The most pixels a PNG is drawn with, about a minute's work: more is refused.
inline constexpr double max_png_pixels = 1ull << 33;
inline constexpr double max_png_width = 32767;  // the widest cairo draws

// Throws ToolError when the image would be wider or larger than those; smaller says what the
// tool's user can do about it ("choose fewer pages with --pages, or a lower --dpi").
std::unique_ptr<PageWriter> png_writer(ByteSink& sink, const StripSize& size, int dots_per_inch,
                                       std::string_view smaller);

// Measures the strip; draws nothing.
class StripMeasure : public PageWriter {
 public:
  void add_page(OutputPage&& page) override;
  void finish() override {}
  const StripSize& size() const { return size_; }
  std::size_t pages() const { return pages_; }

 private:
  StripSize size_;
  std::size_t pages_ = 0;
};

}  // namespace cassette::output
