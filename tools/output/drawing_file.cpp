/*
 * Chooses a page writer by extension and opens the place its bytes go. A DrawingFile holds either
 * file_, which appears under its name at commit, or sink_ over a plain descriptor. Pages must be
 * finished before commit, and without it an AtomicFile is discarded.
 */
#include "output/drawing_file.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>

namespace cassette::output {

std::optional<OutputFormat> output_format_for(std::string_view path) {
  const std::size_t dot = path.rfind('.');
  // A slash after the last dot puts that dot in a directory name: "out.d/label" has no format,
  // while "a.b.PDF" gives pdf.
  if (dot == std::string_view::npos || path.find('/', dot) != std::string_view::npos) {
    return std::nullopt;
  }
  std::string extension(path.substr(dot + 1));
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == "pdf") {
    return OutputFormat::pdf;
  }
  if (extension == "png") {
    return OutputFormat::png;
  }
  if (extension == "svg") {
    return OutputFormat::svg;
  }
  return std::nullopt;
}

std::unique_ptr<PageWriter> format_writer(OutputFormat format, ByteSink& sink,
                                          const std::string& creator, const StripSize& size,
                                          int dots_per_inch, std::string_view smaller_png) {
  switch (format) {
    case OutputFormat::pdf:
      return pdf_writer(sink, creator);
    case OutputFormat::svg:
      return svg_writer(sink, size);
    case OutputFormat::png:
      break;
  }
  return png_writer(sink, size, dots_per_inch, smaller_png);
}

DrawingFile::DrawingFile(const std::string& path) {
  if (path == standard_output) {
    sink_ = std::make_unique<DescriptorSink>(STDOUT_FILENO, "standard output");
  } else if (in_place_ = open_in_place(path); in_place_ >= 0) {
    sink_ = std::make_unique<DescriptorSink>(in_place_, "'" + path + "'");
  } else {
    file_ = std::make_unique<AtomicFile>(path);
  }
}

DrawingFile::~DrawingFile() {
  if (in_place_ >= 0) {
    // The sink does not own its descriptor, so it is closed here; standard output leaves in_place_
    // at -1 and stays open.
    close(in_place_);
  }
}

void DrawingFile::commit() {
  sink().check();
  if (file_) {
    file_->commit();
  }
}

}  // namespace cassette::output
