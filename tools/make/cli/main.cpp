// cassette-label-make: label files for cassette-label from playlists, CUE
// sheets, tagged audio files and lists of titles; the Linux host wired to
// the program's own label code, without a terminal.

#include <exception>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/wired_program.h"
#include "make/cli/command_line.h"
#include "make/plan/label_plan.h"
#include "make/writing/chosen_port.h"
#include "make/writing/label_writing.h"
#include "make/writing/unattended_host.h"
#include "output/diagnostics.h"
#include "output/tool_run.h"
#include "platform/linux/linux_machine.h"

namespace {

using namespace cassette;
using namespace cassette::make;

constexpr std::string_view program_name = "cassette-label-make";

// The labels are planned before the host's signal handlers are in place, so
// that a break while the sources are read (a pipe that never ends, say) ends
// the tool at once; nothing has been written then. The program is then wired
// on the Linux host's parts as its own entry wires it, with a console that
// shows nothing.
int make_and_print(const MakeOptions& options) {
  output::Diagnostics diagnostics(std::cerr, program_name);
  MakeStreams streams{std::cin, std::cout, diagnostics};
  const auto planned = plan_labels(options, streams);
  if (!planned) {
    return output::exit_failed;
  }
  LinuxMachine machine(SignalFlags::Interrupt::end_request, options.output.directory);
  SystemClock clock(machine.signals);
  BlankDisplay display;
  SignalKeyboard keyboard(machine.signals, clock);
  SilentSpeaker speaker;
  ChosenPort port(machine.printers, options.copies ? std::optional(options.port) : std::nullopt);
  WiredProgram program({display, keyboard, speaker, clock, keyboard, machine.drives, port});
  LabelFiles files(machine.drives, program.channels, keyboard, diagnostics);
  const int status = write_labels(*planned, options, files);
  std::cerr << machine.printers.spooler_messages();
  return status;
}

}  // namespace

int main(int argc, char* argv[]) {
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  try {
    const CommandLine command_line = parse_command_line(arguments);
    if (!command_line.options) {
      std::cout << command_line.answer;
      return output::exit_done;
    }
    return make_and_print(*command_line.options);
  } catch (const output::UsageError& error) {
    output::report(program_name, std::string(error.what()) + " (see --help)");
    return output::exit_usage;
  } catch (const std::exception& failure) {
    output::report(program_name, failure.what());
    return output::exit_failed;
  }
}
