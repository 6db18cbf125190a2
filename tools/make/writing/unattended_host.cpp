#include "make/writing/unattended_host.h"

#include <chrono>

namespace cassette::make {

void SignalKeyboard::wait(std::optional<TimePoint> deadline) {
  // Without a deadline the clock is asked for a long sleep at a time; a
  // signal ends each one early.
  while (!end_requested()) {
    const TimePoint next = clock_.now() + std::chrono::hours(1);
    clock_.sleep_until(deadline ? std::min(*deadline, next) : next);
    if (deadline && clock_.now() >= *deadline) {
      return;
    }
  }
}

}  // namespace cassette::make
