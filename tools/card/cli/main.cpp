// cassette-label-card: draws the J-card for a cassette's case from its label files.
#include <iostream>
#include <new>
#include <string_view>
#include <vector>

#include "card/cli/card_writer.h"
#include "card/cli/command_line.h"
#include "output/interruption.h"
#include "output/tool_error.h"

namespace {

using namespace cassette;
using namespace cassette::card;

constexpr int exit_drawn = 0;
constexpr int exit_failed = 1;
constexpr int exit_usage = 2;

void report(std::string_view message) {
  std::cerr << program_name << ": " << message << '\n';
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
      case Request::list_layouts:
        list_layouts();
        return exit_drawn;
      case Request::card:
        write_card(command_line.options);
        return exit_drawn;
    }
  } catch (const UsageError& error) {
    report(error.what());
    std::cerr << "Try '" << program_name << " --help'.\n";
    return exit_usage;
  } catch (const output::ToolError& error) {
    report(error.what());
  } catch (const std::bad_alloc&) {
    report("out of memory");
  }
  return exit_failed;
}
