// cassette-label-preview: draws a printer byte stream as an Epson MX-80 would print it, on
// pin-feed stock or on sheets of labels for any printer.
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <new>
#include <string_view>
#include <vector>

#include "output/interruption.h"
#include "output/tool_error.h"
#include "preview/cli/command_line.h"
#include "preview/cli/preview_writer.h"
#include "sheets/label_templates.h"

namespace {

using namespace cassette;
using namespace cassette::preview;

constexpr int exit_drawn = 0;
constexpr int exit_failed = 1;
constexpr int exit_usage = 2;

void report(std::string_view message) {
  std::cerr << "cassette-label-preview: " << message << '\n';
}

void list_sheets(std::string_view word) {
  const sheets::TemplateCatalogue catalogue = sheets::read_templates(sheets::template_locations());
  const auto found = sheets::matching_templates(catalogue, word);
  if (found.empty()) {
    throw output::ToolError("no sheet of labels has \"" + std::string(word) + "\" in its name");
  }
  for (const sheets::LabelTemplate* sheet : found) {
    char sizes[96];
    std::snprintf(sizes, sizeof sizes, "%.3g x %.3g in, %zu on %s", sheet->label_width,
                  sheet->label_height, sheet->labels.size(), sheet->paper.c_str());
    std::cout << sheet->name() << "  (" << sizes << ")  " << sheet->description << '\n';
  }
}

int draw_preview(const PreviewOptions& options) {
  if (options.input.empty() && !options.calibrate && isatty(STDIN_FILENO)) {
    throw UsageError("no input: name a capture file, or send the stream to standard input");
  }
  sheets::TemplateCatalogue catalogue;
  const sheets::LabelTemplate* sheet = nullptr;
  if (!options.sheet.empty()) {
    catalogue = sheets::read_templates(sheets::template_locations());
    sheet = &sheets::find_template(catalogue, options.sheet);
    if (options.printing.first_label >= sheet->labels.size()) {
      throw UsageError("--first " + std::to_string(options.printing.first_label + 1) + ": \"" +
                       sheet->name() + "\" has " + std::to_string(sheet->labels.size()) +
                       " labels");
    }
  }
  write_preview(options, sheet, report);
  return exit_drawn;
}

}  // namespace

int main(int argc, char** argv) {
  output::end_cleanly_on_signals();
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  try {
    const CommandLine command_line = parse_command_line(arguments);
    switch (command_line.request) {
      case Request::help:
        std::cout << help_text();
        return exit_drawn;
      case Request::version:
        std::cout << version_text();
        return exit_drawn;
      case Request::list_sheets:
        list_sheets(command_line.list_word);
        return exit_drawn;
      case Request::preview:
        return draw_preview(command_line.options);
    }
  } catch (const UsageError& error) {
    report(error.what());
    std::cerr << "Try 'cassette-label-preview --help'.\n";
    return exit_usage;
  } catch (const output::ToolError& error) {
    report(error.what());
  } catch (const std::bad_alloc&) {
    report("out of memory");
  }
  return exit_failed;
}
