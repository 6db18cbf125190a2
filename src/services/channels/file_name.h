#pragma once

#include <optional>

#include "host/drives.h"
#include "services/channels/devices.h"
#include "services/values/text.h"

namespace cassette {

// What a name given to an open operation stands for: a device, or the disk
// file of `file`.
struct ResolvedName {
  std::optional<Device> device;
  FileIdentity file;
};

// "Bad file number" for a name that is refused, "Bad file name" for an
// options text over 64 bytes. A stored name never holds "/", so that no name
// reaches outside its drive's directory.
ResolvedName resolve_name(const Text& name);

}  // namespace cassette
