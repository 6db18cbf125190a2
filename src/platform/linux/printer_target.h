#pragma once

#include <cstdint>

#include "host/printer_ports.h"

namespace cassette {

// Where the bytes of one printer port go on the host.
class PrinterTarget {
 public:
  virtual ~PrinterTarget() = default;
  virtual void initialise() = 0;
  virtual PrinterStatus send(std::uint8_t byte) = 0;
  virtual PrinterStatus flush() = 0;
};

}  // namespace cassette
