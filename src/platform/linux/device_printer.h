#pragma once

#include <string>
#include <utility>

#include "platform/linux/parallel_port_calls.h"
#include "platform/linux/printer_target.h"

namespace cassette {

// A printer on a parallel port's character device: reset at start, each
// byte written as it comes, the port's status read after it. An end request
// stops the tries of a busy printer at once.
class DevicePrinter : public PrinterTarget {
 public:
  // How often a busy printer is tried before the byte has timed out: about
  // ten seconds.
  static constexpr int busy_tries = 1000;

  DevicePrinter(ParallelPortCalls& calls, std::string path)
      : calls_(calls), path_(std::move(path)) {}
  ~DevicePrinter() override;
  DevicePrinter(const DevicePrinter&) = delete;
  DevicePrinter& operator=(const DevicePrinter&) = delete;

  void initialise() override;
  PrinterStatus send(std::uint8_t byte) override;
  PrinterStatus flush() override { return {}; }

 private:
  ParallelPortCalls& calls_;
  std::string path_;
  int descriptor_ = -1;
};

}  // namespace cassette
