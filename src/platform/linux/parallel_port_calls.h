#pragma once

#include <cstdint>
#include <string>

#include "platform/linux/signal_flags.h"

namespace cassette {

// The bits of a parallel port's status as the lp driver reports them.
inline constexpr int lp_status_paper_out = 0x20;
inline constexpr int lp_status_no_error = 0x08;

// The system calls a parallel port's character device is driven with, in
// one place, so that a test can stand in for the device. Each returns
// -errno on a failure.
class ParallelPortCalls {
 public:
  virtual ~ParallelPortCalls() = default;
  // A descriptor for writing that does not block.
  virtual int open_port(const std::string& path) = 0;
  // LPRESET.
  virtual int reset(int descriptor) = 0;
  // 1 when the printer took the byte, -EAGAIN while it is busy.
  virtual int write_byte(int descriptor, std::uint8_t byte) = 0;
  // LPGETSTATUS: the status bits.
  virtual int read_status(int descriptor) = 0;
  // A short wait before a busy printer is tried again; false when an end
  // request cut it short.
  virtual bool wait_while_busy() = 0;
  virtual void close_port(int descriptor) = 0;
};

class LinuxParallelPortCalls : public ParallelPortCalls {
 public:
  explicit LinuxParallelPortCalls(SignalFlags& signals) : signals_(signals) {}

  int open_port(const std::string& path) override;
  int reset(int descriptor) override;
  int write_byte(int descriptor, std::uint8_t byte) override;
  int read_status(int descriptor) override;
  bool wait_while_busy() override;
  void close_port(int descriptor) override;

 private:
  SignalFlags& signals_;
};

}  // namespace cassette
