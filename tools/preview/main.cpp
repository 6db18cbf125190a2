// cassette-label-preview: draws a printer byte stream as an Epson MX-80 would print it.
#include <unistd.h>

#include <iostream>
#include <new>
#include <string_view>
#include <vector>

#include "preview/command_line.h"
#include "preview/interpreter.h"
#include "preview/preview_error.h"
#include "preview/stream_input.h"

namespace {

using namespace cassette::preview;

// Help and version requests end with this status too.
constexpr int exit_drawn = 0;
constexpr int exit_failed = 1;
constexpr int exit_usage = 2;

void report(std::string_view message) {
  std::cerr << "cassette-label-preview: " << message << '\n';
}

int preview(const Options& options) {
  // Only a terminal is refused, where the program would sit waiting for someone to type a stream;
  // a pipe or a redirected file is read as usual.
  if (options.input.empty() && isatty(STDIN_FILENO)) {
    throw UsageError("no input: name a capture file, or send the stream to standard input");
  }
  const PageModel model = interpret(read_stream(options.input));
  const std::string source = options.input.empty() ? "standard input" : "'" + options.input + "'";
  // Past this test the model has at least one page, so the size handed to select_pages is never
  // zero.
  if (model.pages.empty()) {
    throw PreviewError("nothing is printed by " + source + ": there is no page to draw");
  }
  // Only a warning: the pages that were kept are still drawn, and the exit status is that of
  // success.
  if (model.cut_short) {
    report("warning: " + source + " feeds more than " + std::to_string(max_pages) +
           " forms; only those are drawn");
  }
  const PageSelection pages = select_pages(options.pages, model.pages.size());
  if (pages.clipped) {
    // Pages are counted from 0 inside and from 1 in messages, so first 2 and last 4 read as pages
    // 3 to 5.
    report("note: the stream prints " + std::to_string(model.pages.size()) +
           " pages; drawing pages " + std::to_string(pages.first + 1) + " to " +
           std::to_string(pages.last + 1));
  }
  // The request refers to the model without copying it, so the model has to live until this call
  // returns.
  write_preview(
      options.output, options.format,
      PreviewRequest{model, pages.first, pages.last, options.sheet, options.dots_per_inch});
  return exit_drawn;
}

}  // namespace

int main(int argc, char** argv) {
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
      case Request::preview:
        return preview(command_line.options);
    }
  } catch (const UsageError& error) {
    report(error.what());
    std::cerr << "Try 'cassette-label-preview --help'.\n";
    return exit_usage;
  } catch (const PreviewError& error) {
    report(error.what());
  } catch (const std::bad_alloc&) {
    report("out of memory");
  }
  // Reached from the two handlers above that report and do not return.
  return exit_failed;
}
