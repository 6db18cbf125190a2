#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/types.h>

#include <array>
#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "platform/linux/printer_target.h"
#include "platform/linux/signal_flags.h"

namespace cassette {

// How long a printer may take no bytes at all before it has timed out.
inline constexpr std::chrono::milliseconds printer_stall_time{10'000};

// A target written in blocks: the bytes are held until a block is full or
// the next flush. A write that fails is the error flag, one whose reader
// takes nothing for ten seconds the time-out flag, and so is one that an end
// request cuts short; the bytes of a failed block are dropped, so that a dead
// target fails once.
class BlockPrinter : public PrinterTarget {
 public:
  BlockPrinter(SignalFlags& signals, std::chrono::milliseconds stall_time)
      : signals_(signals), stall_time_(stall_time) {}

  PrinterStatus send(std::uint8_t byte) override;
  SentBytes send_bytes(std::span<const std::uint8_t> bytes) override;
  PrinterStatus flush() override;

 protected:
  // The descriptor the blocks go to, or -1 when there is none.
  virtual int output() = 0;
  // What a write that waits for room wakes for besides room and the end
  // signals, and what it does then: false when the target has failed.
  virtual std::span<pollfd> also_watched() { return {}; }
  virtual bool on_watched_ready() { return true; }

  SignalFlags& signals_;
  const std::chrono::milliseconds stall_time_;

 private:
  enum class Outcome { written, failed, stalled };
  Outcome write_all(int descriptor, std::string_view bytes);

  std::string held_;
};

// A capture file, created when the first byte comes and appended to, never
// truncated.
class CaptureFilePrinter : public BlockPrinter {
 public:
  CaptureFilePrinter(SignalFlags& signals, std::string path,
                     std::chrono::milliseconds stall_time = printer_stall_time)
      : BlockPrinter(signals, stall_time), path_(std::move(path)) {}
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

// A spooler: a shell command started for each print job, at the job's first
// byte, and fed the job on its standard input. It runs in a process group of
// its own, away from the terminal's signals and screen; what it writes on its
// standard output and standard error is kept for the user. At the job's end
// its input is closed and its exit awaited: a status other than 0, a death by
// a signal or bytes it left unread make the job failed, and one that reads
// nothing of what is left for the stall time, or has read it all and does not
// end within it, has timed out. A command that fails before its job's end
// fails at the next flush. One still running when its job is over (timed
// out, or cut short by the end of the run) is ended: SIGTERM, then SIGKILL.
class SpoolerPrinter : public BlockPrinter {
 public:
  SpoolerPrinter(SignalFlags& signals, std::string command,
                 std::chrono::milliseconds stall_time = printer_stall_time)
      : BlockPrinter(signals, stall_time), command_(std::move(command)) {}
  ~SpoolerPrinter() override;
  SpoolerPrinter(const SpoolerPrinter&) = delete;
  SpoolerPrinter& operator=(const SpoolerPrinter&) = delete;

  void initialise() override {}
  PrinterStatus flush() override;
  PrinterStatus end_job() override;
  std::string_view messages() const override { return messages_; }

 protected:
  int output() override;
  std::span<pollfd> also_watched() override { return watched_; }
  bool on_watched_ready() override;

 private:
  enum class Exit { done, failed, stalled };
  bool start_job();
  // The command's exit, if it has come; the command is not reaped.
  std::optional<siginfo_t> exit_seen();
  // Whether the command has already ended, and failed its job.
  bool ended_badly();
  // Waits for the command's exit; its status, or why it was not seen.
  Exit await_exit();
  // Waits at most `grace` for the command's exit; whether it came.
  bool exit_within(std::chrono::milliseconds grace);
  // Ends and reaps the command if it is still running.
  void end_command();
  void take_messages();
  void close_job();

  std::string command_;
  pid_t command_pid_ = -1;
  int input_ = -1;
  // A reader of the command's input of our own: what is left in it once the
  // command has gone is what the command did not read.
  int unread_ = -1;
  // The command's pidfd, where the system has them.
  int exit_descriptor_ = -1;
  // What tells of the command's exit (its pidfd, or else the signal flags'
  // descriptor of child changes), and its messages.
  std::array<pollfd, 2> watched_{{{-1, POLLIN, 0}, {-1, POLLIN, 0}}};
  bool job_failed_ = false;
  std::string messages_;
  bool messages_cut_ = false;
};

}  // namespace cassette
