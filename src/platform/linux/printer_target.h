#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "host/printer_ports.h"

namespace cassette {

// Where the bytes of one printer port go on the host.
class PrinterTarget {
 public:
  virtual ~PrinterTarget() = default;
  virtual void initialise() = 0;
  virtual PrinterStatus send(std::uint8_t byte) = 0;
  // As PrinterPorts::send_bytes.
  virtual SentBytes send_bytes(std::span<const std::uint8_t> bytes) {
    return send_each(bytes, [&](std::uint8_t byte) { return send(byte); });
  }
  virtual PrinterStatus flush() = 0;
  // Only a target that prints in jobs has more to do at a job's end.
  virtual PrinterStatus end_job() { return flush(); }
  // What the target's own programs wrote on their output, for the user.
  virtual std::string_view messages() const { return {}; }
};

}  // namespace cassette
