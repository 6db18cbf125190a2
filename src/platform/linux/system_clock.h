#pragma once

#include <functional>

#include "host/clock.h"

namespace cassette {

class SignalFlags;

// The host's monotonic clock.
class SystemClock : public Clock {
 public:
  explicit SystemClock(SignalFlags& signals) : signals_(signals) {}
  TimePoint now() override;
  // Returns early when a signal arrives, so that a break or an end request
  // is seen at once. The input watched meanwhile is taken as it arrives.
  void sleep_until(TimePoint deadline) override;

  // While the clock sleeps, `take_input` is called whenever `descriptor` has
  // something to read, so that typed bytes are dated when they arrive, also
  // during a pause or a tone; it returns false once the input has ended,
  // which ends the sleep.
  void watch_input(int descriptor, std::function<bool()> take_input);

 private:
  SignalFlags& signals_;
  int input_ = -1;
  std::function<bool()> take_input_;
};

}  // namespace cassette
