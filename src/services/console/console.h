#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "host/clock.h"
#include "host/display.h"
#include "host/end_requests.h"
#include "host/keyboard.h"
#include "host/speaker.h"
#include "services/runtime/run_error.h"
#include "services/values/number.h"
#include "services/values/text.h"

namespace cassette {

// The cursor argument of locate: hide the cursor mark, or show it.
inline constexpr int cursor_hidden = 0;
inline constexpr int cursor_shown = 1;

// The one screen-and-keyboard service: 25 rows of W character cells with a
// cursor, the current colours, the bell tone and the break flag. Every wait
// ends the run when the host asks it to end.
class Console {
 public:
  Console(Display& display, Keyboard& keyboard, Speaker& speaker, Clock& clock,
          EndRequests& end_requests);

  int width() const;
  const Screen& screen() const;

  // Statement items and screen operations.
  void put_char(int code);
  void print_text(const Text& text);
  // A text item and the line end after it.
  void print_line(const Text& text);
  void print_number(Number value);
  void end_line();
  void tab_to(int n);
  void clear_screen();
  // Out-of-range arguments are reported at the calling step.
  void set_color(int foreground, int background, int border, StepSite step = StepSite::here());
  void locate(int row, int column, int cursor, StepSite step = StepSite::here());
  void beep();
  // The next key as a text of 0, 1 or 2 characters; never waits.
  Text poll_key();
  // Sleeps until a key, a break or an end request arrives, without taking it,
  // so that a loop over poll_key costs no CPU while nothing happens.
  void wait_for_input();
  // The next key, waiting for it; a pending break comes back as code 3.
  Key wait_for_key();

  // Starts a tone once the one before it has ended; a break found meanwhile
  // stops the run.
  void play_tone(int hertz, Duration length);

  // For the line editor, which keeps its own positions on the screen: moves
  // the cursor without any check or output, sets the shape of its mark, and
  // counts the scrolls of rows 1 to 24 so that positions can follow the text.
  void place_cursor(int row, int column);
  void set_cursor_shape(CursorShape shape);
  std::uint64_t scroll_count() const;

  // Called before every wait for a key, before every pause and in finish().
  void set_before_wait(std::function<void()> hook);

  // Brings the host's view up to date.
  void refresh();
  // A pause of the given length: the view is brought up to date, the process
  // sleeps, and keys typed meanwhile stay queued.
  void pause(Duration length);

  // The last part of every end of the run: the tone silenced, the cursor mark
  // visible in its normal shape, the view up to date.
  void finish();

 private:
  void write_cell(std::uint8_t code);
  void line_end();
  void fit_item(int length);
  std::optional<Key> next_key();
  bool take_break();
  void stop_if_break();
  void prepare_wait();

  Display& display_;
  Keyboard& keyboard_;
  Speaker& speaker_;
  Clock& clock_;
  EndRequests& end_requests_;
  Screen screen_;
  std::uint8_t attribute_ = 7;
  TimePoint tone_end_ = TimePoint::min();
  std::uint64_t scroll_count_ = 0;
  std::function<void()> before_wait_;
};

}  // namespace cassette
