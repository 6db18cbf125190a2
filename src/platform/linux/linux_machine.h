#pragma once

#include <optional>
#include <string>
#include <utility>

#include "platform/linux/linux_drives.h"
#include "platform/linux/linux_printer_ports.h"
#include "platform/linux/signal_flags.h"

namespace cassette {

// The parts of the Linux host that need no terminal, set up from the
// environment (CASSETTE_LABEL_DRIVE_L, CASSETTE_LABEL_LPTn) as every front end
// that saves and prints labels uses them: the signals' flags, the drives and
// the printer ports. The signal handlers are in place before anything else
// starts.
struct LinuxMachine {
  // A front end without a terminal may take SIGINT for an end request, and a
  // directory of its own for the current drive.
  explicit LinuxMachine(SignalFlags::Interrupt interrupt = SignalFlags::Interrupt::break_key,
                        std::optional<std::string> current_drive = {})
      : signals(interrupt),
        drives(LinuxDrives::directories_from_environment(), std::move(current_drive)) {}

  SignalFlags signals;
  LinuxDrives drives;
  LinuxPrinterPorts printers{signals, LinuxPrinterPorts::settings_from_environment()};
};

}  // namespace cassette
