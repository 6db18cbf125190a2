#pragma once

#include "host/drives.h"
#include "services/runtime/run_error.h"

namespace cassette {

// The code of the run-time error that a failed drive operation gives.
int drive_error_code(DriveStatus status);

// Raises that error.
[[noreturn]] void raise_drive_failure(DriveStatus status, StepSite where = StepSite::here());

}  // namespace cassette
