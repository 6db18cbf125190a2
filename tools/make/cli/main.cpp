// cassette-label-make: label files for cassette-label from playlists, CUE
// sheets, tagged audio files and lists of titles; the Linux host wired to
// the program's own label code, without a terminal.

#include <iostream>
#include <string_view>
#include <vector>

#include "app/wired_program.h"
#include "host/no_terminal.h"
#include "make/cli/command_line.h"
#include "make/plan/label_plan.h"
#include "make/writing/chosen_port.h"
#include "make/writing/label_writing.h"
#include "make/writing/signal_keyboard.h"
#include "output/diagnostics.h"
#include "output/tool_run.h"
#include "platform/linux/linux_machine.h"
#include "platform/linux/staged_drives.h"

namespace {

using namespace cassette;
using namespace cassette::make;

constexpr std::string_view program_name = "cassette-label-make";

// The labels are planned before the host's signal handlers are in place, so
// that a break while the sources are read (a pipe that never ends, say) ends
// the tool at once; nothing has been written then. The program is then wired
// on the Linux host's parts as its own entry wires it, with a console that
// shows nothing and drives that write the labels as one set.
int make_and_print(const MakeOptions& options) {
  output::Diagnostics diagnostics(std::cerr, program_name);
  MakeStreams streams{std::cin, std::cout, diagnostics};
  const auto plan = plan_labels(options, streams);
  if (!plan) {
    return output::exit_failed;
  }
  LinuxMachine machine(SignalFlags::Interrupt::end_request, options.output.directory);
  StagedDrives drives(machine.drives);
  SystemClock clock(machine.signals);
  BlankDisplay display;
  SignalKeyboard keyboard(machine.signals, clock);
  SilentSpeaker speaker;
  ChosenPort port(machine.printers, options.copies ? std::optional(options.port) : std::nullopt);
  WiredProgram program({display, keyboard, speaker, clock, keyboard, drives, port});
  LabelFiles files(program, drives, diagnostics);
  const int status = write_labels(*plan, options, files, std::cout);
  std::cerr << machine.printers.spooler_messages();
  return status;
}

}  // namespace

int main(int argc, char* argv[]) {
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  return output::run_tool(program_name, output::OnSignals::as_the_tool_sets_them, [&] {
    const CommandLine command_line = parse_command_line(arguments);
    if (!command_line.options) {
      std::cout << command_line.answer;
      return output::exit_done;
    }
    return make_and_print(*command_line.options);
  });
}
