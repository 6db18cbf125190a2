// Makes the drawing: reads the stream, lays its forms out on stock or on sheets of labels, and
// writes them as a PDF, PNG or SVG file, or to standard output, page by page.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "output/drawing_file.h"
#include "preview/cli/page_range.h"
#include "preview/layout/sheet_printing.h"
#include "preview/layout/stock_layout.h"
#include "preview/printer/character_table.h"
#include "sheets/label_templates.h"

namespace cassette::preview {

using output::output_format_for;
using output::OutputFormat;
using output::standard_output;

inline constexpr const char* program_name = "cassette-label-preview";

inline constexpr int default_dots_per_inch = 300;
inline constexpr int min_dots_per_inch = 50;
inline constexpr int max_dots_per_inch = 1200;

// What to draw and how, as the command line says it.
struct PreviewOptions {
  std::string input;   // empty: standard input
  std::string output;  // "-": standard output
  OutputFormat format = OutputFormat::pdf;
  PageRange pages;
  int dots_per_inch = default_dots_per_inch;  // for a PNG
  Charset charset = Charset::mx80;            // the printer's setting
  StockSettings stock;
  std::string sheet;  // "BRAND PART" of a template; empty: pin-feed stock
  SheetPrinting printing;
  bool calibrate = false;  // one calibration sheet, no input
};

// A PDF has a page for each form or sheet; a PNG or an SVG shows them one under another, as
// the strip of paper they were printed on. sheet is the template options.sheet names, if it
// names one: the forms go on sheets of its labels. Notes and warnings go to note. Throws
// ToolError; a file at the output's path is then as it was before.
void write_preview(const PreviewOptions& options, const sheets::LabelTemplate* sheet,
                   const std::function<void(const std::string&)>& note);

}  // namespace cassette::preview
