// The preview's command line: what to read, what to write, and how to draw it.
#pragma once

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "preview/cli/page_range.h"
#include "preview/cli/preview_writer.h"
#include "preview/layout/label_sheet.h"
#include "preview/layout/stock_layout.h"

namespace cassette::preview {

inline constexpr int default_dots_per_inch = 300;
inline constexpr int min_dots_per_inch = 50;
inline constexpr int max_dots_per_inch = 1200;

struct Options {
  std::string input;   // empty: standard input
  std::string output;  // "-": standard output
  OutputFormat format = OutputFormat::pdf;
  PageRange pages;
  int dots_per_inch = default_dots_per_inch;
  StockSettings stock;
  std::string sheet;  // "BRAND PART" of a template; empty: pin-feed stock
  SheetPrinting printing;
  bool calibrate = false;
};

enum class Request { preview, list_sheets, help, version };

struct CommandLine {
  Request request = Request::preview;
  Options options;
  std::string list_word;  // for list_sheets
};

// A command line that cannot be run; the message says what is wrong with it.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The arguments after the program name. Throws UsageError.
CommandLine parse_command_line(std::span<const std::string_view> arguments);

std::string_view help_text();
std::string_view version_text();

}  // namespace cassette::preview
