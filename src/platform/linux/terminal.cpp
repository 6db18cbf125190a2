/*
 * Ties clock, display, keyboard and speaker to one terminal and gives it back once.
 */
#include "platform/linux/terminal.h"

#include <unistd.h>

namespace cassette {

// The shell's modes are read before display_ is built, which switches the terminal to raw input.
Terminal::Terminal(SignalFlags& signals)
    : signals_(signals),
      has_shell_modes_(tcgetattr(STDIN_FILENO, &shell_modes_) == 0),
      clock_(signals_),
      display_(signals_),
      keyboard_(signals_, display_, clock_),
      speaker_(signals_, STDIN_FILENO) {
  clock_.watch_input(STDIN_FILENO, [this] { return keyboard_.receive(); });
}

Terminal::~Terminal() {
  restore();
}

void Terminal::restore() {
  if (restored_) {
    return;
  }
  restored_ = true;
  speaker_.silence();
  display_.release();
  if (has_shell_modes_) {
    // Output cut off from a terminal that took none would never drain.
    tcsetattr(STDIN_FILENO, signals_.terminal_output_cut() ? TCSANOW : TCSADRAIN, &shell_modes_);
  }
  // Last, so the handlers stay in place while the terminal is given back.
  signals_.restore();
}

}  // namespace cassette
