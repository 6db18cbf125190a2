#pragma once

#include <optional>

#include "host/end_requests.h"
#include "services/runtime/run_error.h"

namespace cassette {

// Ends the run as a break does once the host asked it to end: at every wait
// and once per turn of long work.
void stop_if_end_requested(EndRequests& requests);

// Raises the failure of a step, unless the run is ending: an end request cuts
// waits short, and the failure that follows from that is no fault of the
// step's, so the run ends as the request does, reporting nothing.
[[noreturn]] void raise_unless_ending(EndRequests& requests, const RunError& failure);

// The same judgement where the run is ending already and nothing is raised:
// the failure, or none when an end was requested.
std::optional<RunError> failure_unless_ending(EndRequests& requests,
                                              const std::optional<RunError>& failure);

}  // namespace cassette
