#pragma once

#include "host/clock.h"

namespace cassette {

// The host's monotonic clock.
class SystemClock : public Clock {
 public:
  TimePoint now() override;
  // Returns early when a signal arrives, so that a break or an end request
  // is seen at once.
  void sleep_until(TimePoint deadline) override;
};

}  // namespace cassette
