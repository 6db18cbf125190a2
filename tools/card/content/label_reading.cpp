#include "card/content/label_reading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/clock.h"
#include "host/drives.h"
#include "host/end_requests.h"
#include "host/keyboard.h"
#include "host/no_terminal.h"
#include "host/printer_ports.h"
#include "labelfile/label_file.h"
#include "output/tool_error.h"
#include "services/channels/channels.h"
#include "services/console/console.h"
#include "services/runtime/run_error.h"

namespace cassette::card {
namespace {

constexpr int label_channel = 2;

// The keyboard and printers the channels are made with; reading a file asks nothing of them.
class NoKeyboard : public Keyboard {
 public:
  std::optional<Key> read_key() override { return std::nullopt; }
  bool take_break() override { return false; }
  void wait(std::optional<TimePoint>) override {}
};

// A signal ends the tool through its own handlers, which remove an unfinished drawing.
class NoEndRequests : public EndRequests {
 public:
  bool end_requested() override { return false; }
};

class StillClock : public Clock {
 public:
  TimePoint now() override { return {}; }
  void sleep_until(TimePoint) override {}
};

class NoPrinters : public PrinterPorts {
 public:
  bool present(int) const override { return false; }
  void initialise(int) override {}
  PrinterStatus send(int, std::uint8_t) override { return {}; }
  PrinterStatus flush(int) override { return {}; }
  PrinterStatus end_job(int) override { return {}; }
};

// A drive that holds the one file named on the command line, whatever name the program gives
// it, for reading only.
class OneFileDrive : public Drives {
 public:
  // Without waiting: a pipe opened for reading would wait for a writer, and is no file.
  explicit OneFileDrive(const std::string& path)
      : descriptor_(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {
    struct stat status {};
    if (descriptor_ < 0 || ::fstat(descriptor_, &status) != 0) {
      throw output::ToolError("cannot read '" + path + "': " + std::strerror(errno));
    }
    if (!S_ISREG(status.st_mode)) {
      throw output::ToolError("cannot read '" + path + "': it is not a file");
    }
  }
  ~OneFileDrive() override { ::close(descriptor_); }
  OneFileDrive(const OneFileDrive&) = delete;
  OneFileDrive& operator=(const OneFileDrive&) = delete;

  DriveStatus remove(const FileIdentity&) override { return DriveStatus::write_protected; }
  OpenResult create(const FileIdentity&) override { return {DriveStatus::write_protected, -1}; }
  OpenResult open(const FileIdentity&) override { return {DriveStatus::ok, descriptor_}; }
  ReadResult read_record(FileHandle handle, std::uint32_t number, Record& record) override {
    const ssize_t length =
        ::pread(handle, record.data(), record.size(), static_cast<off_t>(number) * record_size);
    if (length < 0) {
      return {DriveStatus::io_error, 0};
    }
    return {DriveStatus::ok, static_cast<int>(length)};
  }
  DriveStatus write_record(FileHandle, std::uint32_t, const Record&) override {
    return DriveStatus::write_protected;
  }
  // The descriptor stays open until the drive goes.
  DriveStatus close(FileHandle) override { return DriveStatus::ok; }

 private:
  int descriptor_;
};

}  // namespace

LabelRecord read_label(const std::string& path) {
  OneFileDrive drive(path);
  BlankDisplay display;
  NoKeyboard keyboard;
  SilentSpeaker speaker;
  StillClock clock;
  NoPrinters printers;
  NoEndRequests end_requests;
  Console console(display, keyboard, speaker, clock, end_requests);
  Channels channels(drive, printers, console, end_requests);
  LabelRecord label;
  try {
    channels.open_for_input(label_channel, "LABEL");
    read_label_values(channels, label_channel, label, [](LabelField, Text value) { return value; });
    channels.close_channel(label_channel);
  } catch (const RunError& error) {
    const std::string reason(error_message(error.code));
    throw output::ToolError(error.code == error_code::input_past_end
                                ? "'" + path + "' is not a whole label file: " + reason
                                : "cannot read '" + path + "': " + reason);
  }
  return label;
}

}  // namespace cassette::card
