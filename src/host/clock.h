#pragma once

#include <chrono>

namespace cassette {

using Duration = std::chrono::nanoseconds;
using TimePoint = std::chrono::time_point<std::chrono::steady_clock, Duration>;

// One tick of the PC's system clock, 18.2 per second.
inline constexpr Duration system_tick{54'945'055};

// The host's monotonic clock.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual TimePoint now() = 0;
  // Sleeps until the deadline; may return earlier when a signal arrives.
  virtual void sleep_until(TimePoint deadline) = 0;
};

}  // namespace cassette
