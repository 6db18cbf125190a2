// Writes the chosen pages of a page model as a PDF, PNG or SVG file at true physical size.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "preview/page_model.h"
#include "preview/sheet_layout.h"

namespace cassette::preview {

enum class OutputFormat { pdf, png, svg };

// The format named by the file's extension (.pdf, .png, .svg, in any letter case).
std::optional<OutputFormat> output_format_for(std::string_view path);

struct PreviewRequest {
  const PageModel& model;
  std::size_t first = 0;  // the pages drawn, counted from 0, last included
  std::size_t last = 0;
  SheetSettings sheet;
  int dots_per_inch = 300;  // for a PNG
};

// A PDF has a page for each form; a PNG or an SVG shows the forms one under another, as the
// strip of paper they were printed on. Throws PreviewError; the file at path is then as it
// was before.
void write_preview(const std::string& path, OutputFormat format, const PreviewRequest& request);

}  // namespace cassette::preview
