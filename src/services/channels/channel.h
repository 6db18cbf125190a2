#pragma once

#include <variant>

#include "host/drives.h"
#include "host/end_requests.h"
#include "services/channels/devices.h"
#include "services/channels/keyboard_bytes.h"
#include "services/channels/record_file.h"

namespace cassette {

// An open numbered channel.
struct Channel {
  // On a disk file: which file, and its records.
  struct DiskFile {
    DiskFile(const FileIdentity& file, Drives& drives, FileHandle handle, EndRequests& end_requests)
        : identity(file), records(drives, handle, end_requests) {}
    FileIdentity identity;
    RecordFile records;
  };

  int number = 0;
  Direction direction = Direction::input;
  // What it is open on: a device written to (the screen or a printer port),
  // the keyboard read from, or a disk file.
  std::variant<Device, KeyboardBytes, DiskFile> target;
};

}  // namespace cassette
