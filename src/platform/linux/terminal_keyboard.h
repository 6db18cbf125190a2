#pragma once

#include "host/clock.h"
#include "host/end_requests.h"
#include "host/keyboard.h"
#include "platform/codec/key_decoder.h"

namespace cassette {

class SignalFlags;
class TerminalDisplay;

// The keyboard: the terminal's bytes on standard input, decoded into PC keys,
// and the signals' flags. Waiting sleeps in the kernel until input, a signal
// or the deadline; nothing wakes it otherwise. It also tells the end
// requests: the signals' flag, and the terminal going away (its input at an
// end, or in error), which only its reads can see.
class TerminalKeyboard : public Keyboard, public EndRequests {
 public:
  TerminalKeyboard(SignalFlags& signals, TerminalDisplay& display, Clock& clock);

  std::optional<Key> read_key() override;
  bool take_break() override;
  // Also looks, a few times a second, whether the terminal is still there,
  // so that work that waits for nothing notices when it has gone.
  bool end_requested() override;
  void wait(std::optional<TimePoint> deadline) override;

  // Takes the bytes that have arrived, without waiting for any. Returns
  // whether the terminal's input is still open.
  bool receive();

 private:
  void sleep_for_input(std::optional<TimePoint> until);

  SignalFlags& signals_;
  TerminalDisplay& display_;
  Clock& clock_;
  KeyDecoder decoder_;
  TimePoint last_look_{};      // on the coarse clock
  bool input_closed_ = false;  // the terminal hung up
};

}  // namespace cassette
