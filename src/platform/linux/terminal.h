#pragma once

#include <termios.h>

#include "host/clock.h"
#include "host/display.h"
#include "host/end_requests.h"
#include "host/keyboard.h"
#include "host/speaker.h"
#include "platform/linux/signal_flags.h"
#include "platform/linux/system_clock.h"
#include "platform/linux/terminal_display.h"
#include "platform/linux/terminal_keyboard.h"
#include "platform/linux/terminal_speaker.h"

namespace cassette {

// The console's host: the user's terminal on standard input and output as
// display, keyboard and speaker, with the system clock and the end requests.
// One exists per run.
class Terminal {
 public:
  // Takes over the terminal; throws std::runtime_error when there is none
  // that ncurses can drive, leaving it untouched. The signal handlers must
  // be in place before: ncurses leaves alone the signals that have them.
  explicit Terminal(SignalFlags& signals);
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  Display& display() { return display_; }
  Keyboard& keyboard() { return keyboard_; }
  EndRequests& end_requests() { return keyboard_; }
  Speaker& speaker() { return speaker_; }
  Clock& clock() { return clock_; }

  // Gives the terminal back as the shell had it, with the last screen left
  // visible and the cursor where the program's stood. Called on every way
  // out; the terminal is not used after it. Does nothing a second time.
  void restore();

 private:
  SignalFlags& signals_;
  termios shell_modes_{};
  bool has_shell_modes_;
  SystemClock clock_;
  TerminalDisplay display_;
  TerminalKeyboard keyboard_;
  TerminalSpeaker speaker_;
  bool restored_ = false;
};

}  // namespace cassette
