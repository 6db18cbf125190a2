#include "platform/linux/system_clock.h"

#include <time.h>

namespace cassette {

namespace {

// The steady clock is CLOCK_MONOTONIC, so its time points are the kernel's.
timespec to_timespec(TimePoint when) {
  const auto since = when.time_since_epoch().count();
  constexpr decltype(since) billion = 1'000'000'000;
  return {.tv_sec = static_cast<time_t>(since / billion),
          .tv_nsec = static_cast<long>(since % billion)};
}

}  // namespace

TimePoint SystemClock::now() {
  return std::chrono::time_point_cast<Duration>(std::chrono::steady_clock::now());
}

void SystemClock::sleep_until(TimePoint deadline) {
  const timespec until = to_timespec(deadline);
  clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr);
}

}  // namespace cassette
