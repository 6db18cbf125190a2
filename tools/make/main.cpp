// cassette-label-make: label files for cassette-label from playlists, CUE
// sheets, tagged audio files and lists of titles; the Linux host wired to
// the program's own label code, without a terminal.

#include <exception>
#include <iostream>
#include <string_view>
#include <vector>

#include "app/wired_program.h"
#include "make/chosen_port.h"
#include "make/command_line.h"
#include "make/label_maker.h"
#include "make/unattended_host.h"
#include "platform/linux/linux_machine.h"

namespace {

using namespace cassette;
using namespace cassette::make;

// The labels are planned before the host's signal handlers are in place, so
// that a break while the sources are read (a pipe that never ends, say) ends
// the tool at once; nothing has been written then. The program is then wired
// on the Linux host's parts as its own entry wires it, with a console that
// shows nothing.
int make_and_print(const MakeOptions& options) {
  Diagnostics diagnostics(std::cerr);
  MakeStreams streams{std::cin, std::cout, diagnostics};
  const auto planned = plan_labels(options, streams);
  if (!planned) {
    return exit_failed;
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
  const CommandLine command_line = parse_command_line(arguments);
  if (!command_line.options) {
    (command_line.to_standard_error ? std::cerr : std::cout) << command_line.answer;
    return command_line.exit_status;
  }
  try {
    return make_and_print(*command_line.options);
  } catch (const std::exception& failure) {
    std::cerr << "cassette-label-make: " << failure.what() << '\n';
    return exit_failed;
  }
}
