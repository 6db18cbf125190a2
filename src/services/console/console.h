#pragma once

#include <cstdint>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/speaker.h"
#include "services/values/number.h"
#include "services/values/text.h"

namespace cassette {

// The one screen-and-keyboard service: 25 rows of W character cells with a
// cursor, the current colours, the bell tone and the break flag.
class Console {
 public:
  Console(Display& display, Keyboard& keyboard, Speaker& speaker, Clock& clock);

  int width() const;
  const Screen& screen() const;

  // Statement items and screen operations.
  void put_char(int code);
  void print_text(const Text& text);
  void print_number(Number value);
  void end_line();
  void tab_to(int n);
  void clear_screen();
  void set_color(int foreground, int background, int border);
  void locate(int row, int column, int cursor);
  void beep();
  // The next key as a text of 0, 1 or 2 characters; never waits.
  Text poll_key();

  // Brings the host's view up to date.
  void refresh();
  // A pause of the given length: the view is brought up to date, the process
  // sleeps, and keys typed meanwhile stay queued.
  void pause(Duration length);

  // The last part of every end of the run: the tone silenced, the cursor mark
  // visible in its normal shape, the view up to date.
  void finish();
};

}  // namespace cassette
