#pragma once

#include "host/drives.h"
#include "services/runtime/run_error.h"

namespace cassette {

// Raises the run-time error that a failed drive operation gives.
[[noreturn]] void raise_drive_failure(DriveStatus status, StepSite where = StepSite::here());

}  // namespace cassette
