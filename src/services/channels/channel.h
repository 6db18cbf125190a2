#pragma once

#include <optional>

#include "host/drives.h"
#include "services/channels/devices.h"
#include "services/channels/keyboard_bytes.h"
#include "services/channels/record_file.h"

namespace cassette {

// An open numbered channel: on a disk file (no device) or on a device.
struct Channel {
  int number = 0;
  Direction direction = Direction::input;
  std::optional<Device> device;
  FileIdentity file;
  std::optional<RecordFile> record_file;
  std::optional<KeyboardBytes> keyboard;
};

}  // namespace cassette
