// Where a drawing goes and in which format: a PDF, PNG or SVG written to a file that appears
// only when complete, or to standard output.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "output/atomic_file.h"
#include "output/byte_sink.h"
#include "output/page_writers.h"

namespace cassette::output {

enum class OutputFormat { pdf, png, svg };

// The format named by the file's extension (.pdf, .png, .svg, in any letter case).
std::optional<OutputFormat> output_format_for(std::string_view path);

inline constexpr const char* standard_output = "-";

// The writer of the format: creator names the program in a PDF, size is the strip of a PNG or
// an SVG, dots_per_inch a PNG's resolution and smaller_png what makes a PNG smaller (see
// png_writer).
std::unique_ptr<PageWriter> format_writer(OutputFormat format, ByteSink& sink,
                                          const std::string& creator, const StripSize& size,
                                          int dots_per_inch, std::string_view smaller_png);

// The output at path, or standard output for "-"; a device or a FIFO at path is written into
// as the drawing comes (see open_in_place).
class DrawingFile {
 public:
  explicit DrawingFile(const std::string& path);
  ~DrawingFile();
  DrawingFile(const DrawingFile&) = delete;
  DrawingFile& operator=(const DrawingFile&) = delete;

  ByteSink& sink() { return file_ ? static_cast<ByteSink&>(*file_) : *sink_; }
  // Throws ToolError when a write failed or the file cannot be put in place.
  void commit();

 private:
  int in_place_ = -1;  // the descriptor of a file written in place, ours to close
  std::unique_ptr<AtomicFile> file_;
  std::unique_ptr<ByteSink> sink_;
};

}  // namespace cassette::output
