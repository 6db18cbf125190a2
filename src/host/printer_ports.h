#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace cassette {

// The flags a port reports after taking a byte.
struct PrinterStatus {
  bool paper_out = false;
  bool error = false;
  bool time_out = false;
  friend bool operator==(const PrinterStatus&, const PrinterStatus&) = default;
};

// What became of a run of bytes handed to a printer: how many it took, the
// last of them with these flags.
struct SentBytes {
  std::size_t sent = 0;
  PrinterStatus status;
  friend bool operator==(const SentBytes&, const SentBytes&) = default;
};

// Hands the bytes over one after another with send(byte), up to the first
// that gets any flag.
template <typename Send>
SentBytes send_each(std::span<const std::uint8_t> bytes, const Send& send) {
  SentBytes result;
  for (const std::uint8_t byte : bytes) {
    ++result.sent;
    result.status = send(byte);
    if (result.status != PrinterStatus{}) {
      break;
    }
  }
  return result;
}

// The parallel printer ports 1 to 3. A call that an end request cuts short
// (a printer that does not take its bytes, a job not yet printed) returns at
// once with the time-out flag.
class PrinterPorts {
 public:
  virtual ~PrinterPorts() = default;
  // Whether the machine has the port; the same for the whole run.
  virtual bool present(int port) const = 0;
  // The initialise signal, once at start, to a present port.
  virtual void initialise(int port) = 0;
  // Hands one byte to the printer, waiting for it up to the port's own time
  // limit.
  virtual PrinterStatus send(int port, std::uint8_t byte) = 0;
  // Hands the bytes to the printer one after another as send does, up to the
  // first that gets any flag. A port written in blocks takes them faster.
  virtual SentBytes send_bytes(int port, std::span<const std::uint8_t> bytes) {
    return send_each(bytes, [&](std::uint8_t byte) { return send(port, byte); });
  }
  // Passes on what a port holds back to write in blocks; a failure is the
  // error flag.
  virtual PrinterStatus flush(int port) = 0;
  // The bytes sent since the last end of a job make one print job: a port
  // that prints in jobs passes it on whole and waits until it is printed; a
  // job that failed is the error flag. Any other port only flushes. A job
  // whose end an end request cuts short is left to finish on its own, with
  // the time-out flag.
  virtual PrinterStatus end_job(int port) = 0;
};

}  // namespace cassette
