// cassette-label-preview: draws a printer byte stream as an Epson MX-80 would print it, on
// pin-feed stock or on sheets of labels for any printer.
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string_view>
#include <vector>

#include "output/tool_error.h"
#include "output/tool_run.h"
#include "platform/codec/visible_text.h"
#include "preview/cli/command_line.h"
#include "preview/cli/preview_writer.h"
#include "sheets/label_templates.h"

namespace {

using namespace cassette;
using namespace cassette::preview;

void report(std::string_view message) {
  output::report(program_name, message);
}

// Templates that could not be used don't stop the run: each becomes a note, and the caller works
// with the rest.
sheets::TemplateCatalogue read_catalogue() {
  sheets::TemplateCatalogue catalogue = sheets::read_templates(sheets::template_locations());
  for (const std::string& skipped : catalogue.skipped) {
    report("note: " + skipped);
  }
  return catalogue;
}

// Throws when no template matches, so a mistyped word ends in an error and not in an empty
// listing.
void list_sheets(std::string_view word) {
  const sheets::TemplateCatalogue catalogue = read_catalogue();
  const auto found = sheets::matching_templates(catalogue, word);
  if (found.empty()) {
    throw output::ToolError("no sheet of labels has \"" + std::string(word) + "\" in its name");
  }
  for (const sheets::LabelTemplate* sheet : found) {
    char sizes[96];
    // Sizes get three significant digits, so a width of 3.4375 shows as 3.44. A long paper name is
    // cut at 95 characters, as snprintf never writes past the buffer.
    std::snprintf(sizes, sizeof sizes, "%.3g x %.3g in, %zu on %s", sheet->label_width,
                  sheet->label_height, sheet->labels.size(), sheet->paper.c_str());
    // The templates' texts come from files, which may hold control characters.
    std::cout << visible_text(sheet->name() + "  (" + sizes + ")  " + sheet->description) << '\n';
  }
}

void draw_preview(const PreviewOptions& options) {
  // Without this check a run with no arguments would sit waiting for someone to type. A pipe or a
  // redirected file passes, and a calibration sheet reads no input.
  if (options.input.empty() && !options.calibrate && isatty(STDIN_FILENO)) {
    throw UsageError("no input: name a capture file, or send the stream to standard input");
  }
  // Declared outside the branch because sheet points to a template found through it, which must
  // live until write_preview returns.
  sheets::TemplateCatalogue catalogue;
  const sheets::LabelTemplate* sheet = nullptr;
  if (!options.sheet.empty()) {
    catalogue = read_catalogue();
    sheet = &sheets::find_template(catalogue, options.sheet);
    // first_label counts from 0 and the message from 1: with 30 labels, 29 is the last accepted,
    // and 30 is reported as "--first 31".
    if (options.printing.first_label >= sheet->labels.size()) {
      throw UsageError("--first " + std::to_string(options.printing.first_label + 1) + ": \"" +
                       sheet->name() + "\" has " + std::to_string(sheet->labels.size()) +
                       " labels");
    }
  }
  write_preview(options, sheet, report);
}

}  // namespace

int main(int argc, char** argv) {
  // The views point into argv, which lasts as long as the program.
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  return output::run_tool(program_name, output::OnSignals::remove_unfinished_file, [&] {
    const CommandLine command_line = parse_command_line(arguments);
    switch (command_line.task) {
      case Task::help:
        std::cout << help_text();
        break;
      case Task::version:
        std::cout << version_text();
        break;
      case Task::list_sheets:
        list_sheets(command_line.list_word);
        break;
      case Task::preview:
        draw_preview(command_line.options);
        break;
    }
    return output::exit_done;
  });
}
