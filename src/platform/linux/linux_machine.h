#pragma once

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
  SignalFlags signals;
  LinuxDrives drives{LinuxDrives::directories_from_environment()};
  LinuxPrinterPorts printers{signals, LinuxPrinterPorts::settings_from_environment()};
};

}  // namespace cassette
