#pragma once

#include <optional>

#include "host/printer_ports.h"

namespace cassette::make {

// The program prints on port 1. To print on another port, that port is shown
// to it as port 1, and the others as absent, so that nothing else is reset
// or written; without a port chosen, none is there.
class ChosenPort : public PrinterPorts {
 public:
  ChosenPort(PrinterPorts& ports, std::optional<int> port)
      : ports_(ports), port_(port.value_or(0)) {}

  bool present(int port) const override { return port == 1 && port_ != 0 && ports_.present(port_); }
  void initialise(int) override { ports_.initialise(port_); }
  PrinterStatus send(int, std::uint8_t byte) override { return ports_.send(port_, byte); }
  PrinterStatus flush(int) override { return ports_.flush(port_); }
  PrinterStatus end_job(int) override { return ports_.end_job(port_); }

 private:
  PrinterPorts& ports_;
  int port_;
};

}  // namespace cassette::make
