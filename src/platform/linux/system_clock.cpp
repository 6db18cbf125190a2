#include "platform/linux/system_clock.h"

#include <poll.h>

#include <utility>

#include "platform/linux/signal_flags.h"

namespace cassette {

TimePoint SystemClock::now() {
  return std::chrono::time_point_cast<Duration>(std::chrono::steady_clock::now());
}

void SystemClock::sleep_until(TimePoint deadline) {
  for (;;) {
    const auto left = (deadline - now()).count();
    if (left <= 0) {
      return;
    }
    constexpr decltype(left) billion = 1'000'000'000;
    const timespec timeout{.tv_sec = static_cast<time_t>(left / billion),
                           .tv_nsec = static_cast<long>(left % billion)};
    pollfd input{.fd = input_, .events = POLLIN, .revents = 0};
    const nfds_t watched = input_ >= 0 ? 1 : 0;
    // A break does not end the sleep before its time: a pause lets it wait.
    if (signals_.sleep(&input, watched, &timeout, SignalFlags::Wakers::end_request) <= 0) {
      return;  // the time is up, or a signal came
    }
    if (!take_input_()) {
      input_ = -1;
      return;
    }
  }
}

void SystemClock::watch_input(int descriptor, std::function<bool()> take_input) {
  input_ = descriptor;
  take_input_ = std::move(take_input);
}

}  // namespace cassette
