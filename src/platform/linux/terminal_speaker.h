#pragma once

#include "host/speaker.h"

namespace cassette {

class SignalFlags;

// The speaker: on a Linux virtual console a tone at its pitch, which the
// console ends by itself; on any other terminal its bell.
class TerminalSpeaker : public Speaker {
 public:
  // `tty` is the terminal's descriptor; ncurses must be running.
  TerminalSpeaker(SignalFlags& signals, int tty);
  void start_tone(int hertz, Duration length) override;
  void silence() override;

 private:
  SignalFlags& signals_;
  int tty_;
  bool console_;
};

}  // namespace cassette
