#include "platform/linux/terminal_speaker.h"

#include <curses.h>
#include <linux/kd.h>
#include <sys/ioctl.h>

#include <algorithm>

#include "platform/linux/signal_flags.h"

namespace cassette {

namespace {

// The PC's timer runs at this rate; a tone is given as a count of its ticks.
constexpr long timer_hertz = 1'193'180;

// Stops a console tone; succeeds only on a virtual console.
bool stop_console_tone(int tty) {
  return ioctl(tty, KDMKTONE, 0) == 0;
}

}  // namespace

TerminalSpeaker::TerminalSpeaker(SignalFlags& signals, int tty)
    : signals_(signals), tty_(tty), console_(stop_console_tone(tty)) {}

void TerminalSpeaker::start_tone(int hertz, Duration length) {
  const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(length).count();
  if (hertz <= 0 || milliseconds <= 0) {
    silence();
    return;
  }
  if (console_) {
    const long period = std::clamp(timer_hertz / hertz, 1L, 0xFFFFL);
    const long ticks = std::clamp<long>(milliseconds, 1L, 0xFFFFL);
    ioctl(tty_, KDMKTONE, (ticks << 16) | period);
  } else {
    const SignalFlags::TerminalWrites writes(signals_);
    beep();
  }
}

void TerminalSpeaker::silence() {
  if (console_) {
    stop_console_tone(tty_);
  }
}

}  // namespace cassette
