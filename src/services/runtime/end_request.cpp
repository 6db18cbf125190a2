#include "services/runtime/end_request.h"

namespace cassette {

void stop_if_end_requested(EndRequests& requests) {
  if (requests.end_requested()) {
    break_stop();
  }
}

void raise_unless_ending(EndRequests& requests, const RunError& failure) {
  stop_if_end_requested(requests);
  throw failure;
}

std::optional<RunError> failure_unless_ending(EndRequests& requests,
                                              const std::optional<RunError>& failure) {
  return requests.end_requested() ? std::nullopt : failure;
}

}  // namespace cassette
