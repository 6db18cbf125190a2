// cassette-label-card: draws the J-card for a cassette's case from its label files or its
// track sources.
#include <iostream>
#include <string_view>
#include <vector>

#include "card/cli/card_writer.h"
#include "card/cli/command_line.h"
#include "output/tool_run.h"

// Parses the arguments and carries out the task they ask for inside the callback given to
// run_tool, so whatever parsing or writing throws arises within that call. A card ends with
// write_card's own exit code, the other tasks with exit_done.
int main(int argc, char** argv) {
  using namespace cassette::card;
  using cassette::output::OnSignals;
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  return cassette::output::run_tool(program_name, OnSignals::remove_unfinished_file, [&] {
    const CommandLine command_line = parse_command_line(arguments);
    switch (command_line.task) {
      case Task::help:
        std::cout << help_text();
        break;
      case Task::version:
        std::cout << version_text();
        break;
      case Task::list_layouts:
        list_layouts();
        break;
      case Task::card:
        return write_card(command_line.options);
    }
    return cassette::output::exit_done;
  });
}
