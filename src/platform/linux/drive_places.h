#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "host/drives.h"

namespace cassette {

// What the Linux drives are made of: a file's place for one step, the status
// of a failed step, and whole records read and written at a descriptor.

// The directories of drives A to Y; a drive without one is not ready.
using DriveDirectories = std::array<std::optional<std::string>, 25>;

// The status of a failed step from the host's error number.
DriveStatus drive_failure(int error, DriveOperation step);

// Where a file lives for the length of one step: its drive's directory, held
// open, and its name there, the stored name in UTF-8. The current drive is
// `current` when given, else the working directory.
class FilePlace {
 public:
  FilePlace(const DriveDirectories& directories, const std::optional<std::string>& current,
            const FileIdentity& file);
  ~FilePlace();
  FilePlace(const FilePlace&) = delete;
  FilePlace& operator=(const FilePlace&) = delete;

  // Why the step cannot begin, if it cannot: no directory, or a name that
  // cannot be a file in it.
  std::optional<DriveStatus> obstacle(DriveOperation step) const;
  int directory() const { return directory_; }
  const char* name() const { return name_.c_str(); }

 private:
  std::string name_;
  int directory_ = -1;
  int directory_error_ = 0;
};

// Record `number` of the file open as `descriptor`, as Drives::read_record
// gives it.
ReadResult read_record_at(int descriptor, std::uint32_t number, Record& record);
// Writes record `number`; on a failure the file is cut back to the records
// before it, as Drives::write_record leaves it.
DriveStatus write_record_at(int descriptor, std::uint32_t number, const Record& record);

}  // namespace cassette
