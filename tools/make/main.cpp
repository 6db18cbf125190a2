// cassette-label-make: label files for cassette-label from playlists, CUE
// sheets, tagged audio files and lists of titles; the Linux host wired to
// the program's own label code, without a terminal.

#include <exception>
#include <iostream>
#include <string_view>
#include <vector>

#include "make/chosen_port.h"
#include "make/command_line.h"
#include "make/label_maker.h"
#include "make/unattended_host.h"
#include "platform/linux/linux_drives.h"
#include "platform/linux/linux_printer_ports.h"
#include "services/channels/channels.h"
#include "services/console/console.h"

namespace {

using namespace cassette;
using namespace cassette::make;

// Only the port that is printed on is looked at; without printing, none.
LinuxPrinterPorts::PortSettings port_settings(const MakeOptions& options) {
  LinuxPrinterPorts::PortSettings settings{"", "", ""};
  if (options.copies) {
    const auto index = static_cast<std::size_t>(options.port - 1);
    settings[index] = LinuxPrinterPorts::settings_from_environment()[index];
  }
  return settings;
}

// The labels are planned before the host's signal handlers are in place, so
// that a break while the sources are read (a pipe that never ends, say) ends
// the tool at once; nothing has been written then.
int make_and_print(const MakeOptions& options) {
  Diagnostics diagnostics(std::cerr);
  MakeStreams streams{std::cin, std::cout, diagnostics};
  const auto planned = plan_labels(options, streams);
  if (!planned) {
    return exit_failed;
  }
  SignalFlags signals(SignalFlags::Interrupt::end_request);
  SystemClock clock(signals);
  BlankDisplay display;
  SignalKeyboard keyboard(signals, clock);
  SilentSpeaker speaker;
  Console console(display, keyboard, speaker, clock);
  LinuxDrives drives(LinuxDrives::directories_from_environment(), options.output.directory);
  LinuxPrinterPorts ports(signals, port_settings(options));
  ChosenPort port(ports, options.port);
  Channels channels(drives, port, console);
  if (options.copies) {
    channels.init_printer_channel();
  }
  LabelFiles files(drives, channels, console, diagnostics);
  const int status = write_labels(*planned, options, files);
  std::cerr << ports.spooler_messages();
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
