#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "host/drives.h"
#include "platform/linux/drive_places.h"

namespace cassette {

// The drives as directories: the current drive is the working directory, a
// drive letter the directory its setting names. A file's name there is its
// stored name in UTF-8.
class LinuxDrives : public Drives {
 public:
  using DriveDirectories = cassette::DriveDirectories;

  // The current drive is `current` when given, else the working directory.
  // `before_locking_a_new_file`, when given, runs between the making of a
  // new file and the taking of its lock: the way of a test into that moment.
  explicit LinuxDrives(DriveDirectories directories, std::optional<std::string> current = {},
                       std::function<void()> before_locking_a_new_file = {})
      : directories_(std::move(directories)),
        current_(std::move(current)),
        before_locking_a_new_file_(std::move(before_locking_a_new_file)) {}
  // The directories of CASSETTE_LABEL_DRIVE_A to CASSETTE_LABEL_DRIVE_Y.
  static DriveDirectories directories_from_environment();

  // Where the file lives, for one step.
  FilePlace place(const FileIdentity& file) const { return {directories_, current_, file}; }

  DriveStatus remove(const FileIdentity& file) override;
  OpenResult create(const FileIdentity& file) override;
  OpenResult open(const FileIdentity& file) override;
  ReadResult read_record(FileHandle handle, std::uint32_t number, Record& record) override;
  DriveStatus write_record(FileHandle handle, std::uint32_t number, const Record& record) override;
  DriveStatus close(FileHandle handle) override;

 private:
  DriveDirectories directories_;
  std::optional<std::string> current_;
  std::function<void()> before_locking_a_new_file_;
};

}  // namespace cassette
