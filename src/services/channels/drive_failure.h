#pragma once

#include <source_location>

#include "platform/drives.h"

namespace cassette {

// Raises the run-time error that a failed drive operation gives.
[[noreturn]] void raise_drive_failure(DriveStatus status,
                                      std::source_location where = std::source_location::current());

}  // namespace cassette
