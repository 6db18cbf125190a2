#pragma once

#include <array>
#include <cstdint>

#include "host/printer_ports.h"
#include "services/values/text.h"

namespace cassette {

// The printers on ports 1 to 3. Each keeps its column for the whole run,
// shared by the printer channel and every channel opened on its port; the
// column counts the bytes of 20 hex and above since the last CR.
class Printers {
 public:
  static constexpr int width = 80;

  explicit Printers(PrinterPorts& ports) : ports_(ports) {}

  // Once at start: every port the machine has gets its initialise signal.
  void initialise();
  bool available(int port) const;

  // A text after a line end when it does not fit in the rest of the line
  // (except at column 0).
  void write(int port, const Text& text);
  void end_line(int port);
  // Blanks up to column (n - 1) modulo the width, after a line end when the
  // column is already past it.
  void tab_to(int port, int n);

  // Passes on every port's held-back bytes; the first failure is raised
  // after all ports have been flushed.
  void flush();

 private:
  // A byte with what follows it: the LF after a CR, the line end at the
  // width.
  void send(int port, std::uint8_t byte);
  void hand_over(int port, std::uint8_t byte);
  int& column(int port) { return columns_[port - 1]; }

  PrinterPorts& ports_;
  std::array<int, 3> columns_{};
};

}  // namespace cassette
