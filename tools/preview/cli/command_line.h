// The preview's command line: what to read, what to write, and how to draw it.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "output/tool_run.h"
#include "preview/cli/page_range.h"
#include "preview/cli/preview_writer.h"
#include "preview/layout/sheet_printing.h"
#include "preview/layout/stock_layout.h"

namespace cassette::preview {

// What the command line asks the tool to do.
enum class Task { preview, list_sheets, help, version };

struct CommandLine {
  Task task = Task::preview;
  PreviewOptions options;
  std::string list_word;  // for list_sheets
};

using output::UsageError;

// The arguments after the program name. Throws UsageError.
CommandLine parse_command_line(std::span<const std::string_view> arguments);

// The long names of the options, in the order the help lists them.
std::vector<std::string_view> option_names();

std::string_view help_text();
std::string_view version_text();

}  // namespace cassette::preview
