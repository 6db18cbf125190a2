#pragma once

#include <optional>
#include <string>

#include "host/drives.h"
#include "host/host_parts.h"
#include "host/no_terminal.h"

namespace cassette {

// A drive that holds the one file named on a tool's command line, whatever
// name the program gives it, for reading only. It is opened at once, without
// waiting: a pipe opened for reading would wait for a writer, and is no file.
class OneFileDrive : public Drives {
 public:
  explicit OneFileDrive(const std::string& path);
  ~OneFileDrive() override;
  OneFileDrive(const OneFileDrive&) = delete;
  OneFileDrive& operator=(const OneFileDrive&) = delete;

  // Why the file cannot be read, if it cannot: the system's reason, or "it is
  // not a file". The drive's every open then fails.
  const std::optional<std::string>& problem() const { return problem_; }

  DriveStatus remove(const FileIdentity&) override { return DriveStatus::write_protected; }
  OpenResult create(const FileIdentity&) override { return {DriveStatus::write_protected}; }
  OpenResult open(const FileIdentity&) override;
  ReadResult read_record(FileHandle handle, std::uint32_t number, Record& record) override;
  DriveStatus write_record(FileHandle, std::uint32_t, const Record&) override {
    return DriveStatus::write_protected;
  }
  // The file stays open until the drive goes.
  DriveStatus close(FileHandle) override { return DriveStatus::ok; }

 private:
  int descriptor_ = -1;
  std::optional<std::string> problem_;
};

// The Linux host of a tool that reads one named file through the program and
// does nothing else (the card reads each label so): that file's drive, and
// none of a terminal's or a printer's parts.
struct OneFileMachine {
  explicit OneFileMachine(const std::string& path) : drive(path) {}
  HostParts parts() { return {display, keys, speaker, clock, end_requests, drive, printers}; }

  OneFileDrive drive;
  BlankDisplay display;
  NoKeys keys;
  SilentSpeaker speaker;
  StillClock clock;
  NoEndRequests end_requests;
  NoPrinters printers;
};

}  // namespace cassette
