#pragma once

#include "host/end_requests.h"
#include "host/keyboard.h"
#include "host/no_terminal.h"
#include "platform/linux/signal_flags.h"
#include "platform/linux/system_clock.h"

namespace cassette::make {

// The keyboard of a run without a terminal: no key is ever typed. The signal
// flags are to take SIGINT for an end request, so that a break cuts a
// printer's wait short as SIGTERM does.

class SignalKeyboard : public Keyboard, public EndRequests {
 public:
  SignalKeyboard(SignalFlags& signals, SystemClock& clock) : signals_(signals), clock_(clock) {}
  std::optional<Key> read_key() override { return std::nullopt; }
  bool take_break() override { return signals_.take_break(); }
  bool end_requested() override { return signals_.end_requested(); }
  // No key ever comes: the wait lasts to its deadline or a signal.
  void wait(std::optional<TimePoint> deadline) override;

 private:
  SignalFlags& signals_;
  SystemClock& clock_;
};

}  // namespace cassette::make
