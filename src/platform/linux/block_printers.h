#pragma once

#include <sys/types.h>

#include <string>
#include <utility>

#include "platform/linux/printer_target.h"

namespace cassette {

// A target written in blocks: the bytes are held until a block is full or
// the next flush. A write that fails is the error flag, one that makes no
// progress for ten seconds the time-out flag; the bytes of a failed block
// are dropped, so that a dead target fails once.
class BlockPrinter : public PrinterTarget {
 public:
  PrinterStatus send(std::uint8_t byte) override;
  PrinterStatus flush() override;

 protected:
  // The descriptor the blocks go to, or -1 when there is none.
  virtual int output() = 0;

 private:
  std::string held_;
};

// A capture file, created when the first byte comes and appended to, never
// truncated.
class CaptureFilePrinter : public BlockPrinter {
 public:
  explicit CaptureFilePrinter(std::string path) : path_(std::move(path)) {}
  ~CaptureFilePrinter() override;
  CaptureFilePrinter(const CaptureFilePrinter&) = delete;
  CaptureFilePrinter& operator=(const CaptureFilePrinter&) = delete;

  void initialise() override {}

 protected:
  int output() override;

 private:
  std::string path_;
  int descriptor_ = -1;
};

// A spooler: a shell command started at start-up and fed the bytes on its
// standard input. It runs in a process group of its own, away from the
// terminal's signals and screen. At the end its input is closed and it is
// given a few seconds to finish.
class SpoolerPrinter : public BlockPrinter {
 public:
  explicit SpoolerPrinter(std::string command) : command_(std::move(command)) {}
  ~SpoolerPrinter() override;
  SpoolerPrinter(const SpoolerPrinter&) = delete;
  SpoolerPrinter& operator=(const SpoolerPrinter&) = delete;

  void initialise() override;

 protected:
  int output() override { return pipe_; }

 private:
  std::string command_;
  pid_t spooler_ = -1;
  int pipe_ = -1;
};

}  // namespace cassette
