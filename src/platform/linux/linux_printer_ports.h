#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "host/printer_ports.h"
#include "platform/linux/parallel_port_calls.h"
#include "platform/linux/printer_target.h"
#include "platform/linux/signal_flags.h"

namespace cassette {

// The printer ports on the host, each as its setting says: unset, the
// device /dev/lp(n-1) when it exists and for port 1 otherwise the capture
// file lpt1.prn in the working directory; empty, no port; a character
// device, a real port; "|" and a command, a spooler; anything else, a
// capture file. Their waits end early when the run is asked to end.
class LinuxPrinterPorts : public PrinterPorts {
 public:
  // The settings of ports 1 to 3, nullopt when unset.
  using PortSettings = std::array<std::optional<std::string>, 3>;

  // Without `calls`, the devices are driven by the system calls themselves.
  LinuxPrinterPorts(SignalFlags& signals, const PortSettings& settings,
                    std::unique_ptr<ParallelPortCalls> calls = nullptr);
  // CASSETTE_LABEL_LPT1 to CASSETTE_LABEL_LPT3.
  static PortSettings settings_from_environment();

  bool present(int port) const override;
  void initialise(int port) override;
  PrinterStatus send(int port, std::uint8_t byte) override;
  SentBytes send_bytes(int port, std::span<const std::uint8_t> bytes) override;
  PrinterStatus flush(int port) override;
  PrinterStatus end_job(int port) override;

  // What the spoolers wrote, each line after its port's name ("LPT1: ") and
  // with its control characters made visible, for the user once the
  // terminal is theirs again.
  std::string spooler_messages() const;

 private:
  PrinterTarget& target(int port) const { return *targets_[static_cast<std::size_t>(port - 1)]; }

  std::unique_ptr<ParallelPortCalls> calls_;
  std::array<std::unique_ptr<PrinterTarget>, 3> targets_;
};

}  // namespace cassette
