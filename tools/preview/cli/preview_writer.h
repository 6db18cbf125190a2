// Makes the drawing: reads the stream, lays its forms out on stock or on sheets of labels, and
// writes them as a PDF, PNG or SVG file, or to standard output, page by page.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "preview/cli/page_range.h"
#include "preview/layout/label_sheet.h"
#include "preview/layout/stock_layout.h"
#include "sheets/label_templates.h"

namespace cassette::preview {

enum class OutputFormat { pdf, png, svg };

// The format named by the file's extension (.pdf, .png, .svg, in any letter case).
std::optional<OutputFormat> output_format_for(std::string_view path);

inline constexpr const char* standard_output = "-";
inline constexpr const char* program_name = "cassette-label-preview";

struct PreviewRequest {
  std::string input;   // empty: standard input
  std::string output;  // "-": standard output
  OutputFormat format = OutputFormat::pdf;
  PageRange pages;
  int dots_per_inch = 300;  // for a PNG
  StockSettings stock;
  const sheets::LabelTemplate* sheet = nullptr;  // the forms go on sheets of these labels
  SheetPrinting printing;
  bool calibrate = false;  // one calibration sheet, no input
};

// A PDF has a page for each form or sheet; a PNG or an SVG shows them one under another, as
// the strip of paper they were printed on. Notes and warnings go to note. Throws ToolError;
// a file at the output's path is then as it was before.
void write_preview(const PreviewRequest& request,
                   const std::function<void(const std::string&)>& note);

}  // namespace cassette::preview
