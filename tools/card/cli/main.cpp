// cassette-label-card: draws the J-card for a cassette's case from its label files or its
// track sources.
#include <iostream>
#include <string_view>
#include <vector>

#include "card/cli/card_writer.h"
#include "card/cli/command_line.h"
#include "output/tool_run.h"

int main(int argc, char** argv) {
  using namespace cassette::card;
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  int status = cassette::output::exit_done;
  const int run = cassette::output::run_tool(program_name, [&] {
    const CommandLine command_line = parse_command_line(arguments);
    switch (command_line.request) {
      case Request::help:
        std::cout << help_text();
        break;
      case Request::version:
        std::cout << version_text();
        break;
      case Request::list_layouts:
        list_layouts();
        break;
      case Request::card:
        status = write_card(command_line.options);
        break;
    }
  });
  return run != cassette::output::exit_done ? run : status;
}
