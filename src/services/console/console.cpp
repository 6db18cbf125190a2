/*
 * Keeps a screen of character cells in memory and runs the display, keyboard, speaker and clock
 * around it. Printed items are first fitted to the row, then pass one character at a time through
 * put_char, while write_cell and line_end do the wrapping and scrolling. The display gets the
 * result only when prepare_wait or refresh shows it. Tones share one end time, tone_end_, so a new
 * tone waits for the one before.
 */
#include "services/console/console.h"

#include <algorithm>
#include <utility>

#include "services/runtime/end_request.h"
#include "services/runtime/run_error.h"

namespace cassette {

namespace {

constexpr int last_scrolled_row = 24;
constexpr int bell_hertz = 800;
constexpr Duration bell_length = 4 * system_tick;
constexpr int narrow_width = 40;

bool in_byte_range(int value) {
  return value >= 0 && value <= 255;
}

}  // namespace

Console::Console(Display& display, Keyboard& keyboard, Speaker& speaker, Clock& clock,
                 EndRequests& end_requests)
    : display_(display),
      keyboard_(keyboard),
      speaker_(speaker),
      clock_(clock),
      end_requests_(end_requests) {
  // Anything but the narrow mode gets the full width, so that no cell can lie
  // outside the screen's storage.
  screen_.width = display.width() == narrow_width ? narrow_width : max_screen_width;
}

int Console::width() const {
  return screen_.width;
}

const Screen& Console::screen() const {
  return screen_;
}

void Console::put_char(int code) {
  const auto byte = static_cast<std::uint8_t>(code);
  switch (byte) {
    case 7:
      beep();
      return;
    case 9:
      // At least one blank is written, so a tab at column 9 goes on to column 17. A wrap to column
      // 1 also ends the loop.
      do {
        write_cell(' ');
      } while ((screen_.cursor_column - 1) % 8 != 0);
      return;
    case 10:
    case 13:
      line_end();
      return;
    case 12:
      clear_screen();
      return;
    case 28:
      // Codes 28 and 29 move the cursor without writing a cell, but a step right from the last
      // column can scroll.
      if (screen_.cursor_column == screen_.width) {
        line_end();
      } else {
        ++screen_.cursor_column;
      }
      return;
    case 29:
      if (screen_.cursor_column > 1) {
        --screen_.cursor_column;
      } else if (screen_.cursor_row > 1) {
        --screen_.cursor_row;
        screen_.cursor_column = screen_.width;
      }
      return;
    default:
      write_cell(byte);
  }
}

// The cursor wraps as soon as the last column is filled, so a text that exactly fills the row,
// followed by a line end, leaves an empty row.
void Console::write_cell(std::uint8_t code) {
  screen_.at(screen_.cursor_row, screen_.cursor_column) = Cell{code, attribute_};
  if (screen_.cursor_column == screen_.width) {
    line_end();
  } else {
    ++screen_.cursor_column;
  }
}

void Console::line_end() {
  screen_.cursor_column = 1;
  // A line end on row 25 fails this test too: the rows above scroll and the cursor goes to row 24.
  if (screen_.cursor_row < last_scrolled_row) {
    ++screen_.cursor_row;
    return;
  }
  // Rows 1 to 24 move up; row 25 is never touched by a line end.
  const int w = screen_.width;
  Cell* const first = &screen_.at(1, 1);
  // With 80 columns, cells 80 to 1919 move to 0 to 1839, and 1840 to 1919 become blanks in the
  // current colours. The overlap is allowed because the target starts before the source.
  std::copy(first + w, first + last_scrolled_row * w, first);
  std::fill(first + (last_scrolled_row - 1) * w, first + last_scrolled_row * w,
            Cell{' ', attribute_});
  screen_.cursor_row = last_scrolled_row;
  ++scroll_count_;
}

// At column 75 of 80 six cells are left, so an item of seven starts a new row. At column 1 it
// stays, however long.
void Console::fit_item(int length) {
  const int column = screen_.cursor_column;
  if (column > 1 && length > screen_.width - column + 1) {
    line_end();
  }
}

void Console::print_line(const Text& text) {
  print_text(text);
  end_line();
}

void Console::print_text(const Text& text) {
  if (text.empty()) {
    return;
  }
  fit_item(text_length(text));
  for (const char c : text) {
    put_char(static_cast<unsigned char>(c));
  }
}

void Console::print_number(Number value) {
  const Text digits = number_to_text(value);
  fit_item(text_length(digits) + 1);
  for (const char c : digits) {
    put_char(static_cast<unsigned char>(c));
  }
  put_char(' ');
}

void Console::end_line() {
  line_end();
}

void Console::tab_to(int n) {
  // Positions past the width wrap around: on 80 columns n = 95 gives 94 % 80 = 14, which is column
  // 15.
  const int target = n <= 1 ? 0 : (n - 1) % screen_.width;
  if (target < screen_.cursor_column - 1) {
    line_end();
  }
  while (screen_.cursor_column - 1 < target) {
    write_cell(' ');
  }
}

void Console::clear_screen() {
  std::fill(screen_.cells.begin(), screen_.cells.end(), Cell{' ', attribute_});
  screen_.cursor_row = 1;
  screen_.cursor_column = 1;
}

void Console::set_color(int foreground, int background, int border, StepSite step) {
  if (!in_byte_range(foreground) || !in_byte_range(background) || !in_byte_range(border) ||
      foreground > 31 || background > 15 || border > 15) {
    fatal_error(error_code::illegal_function_call, step);
  }
  // Foregrounds 16 to 31 are 0 to 15 with the top bit set, and backgrounds 8 to 15 fold to 0 to 7.
  // Foreground 20 on background 1 gives 0x80 | 0x10 | 4 = 0x94.
  const int blink = foreground >= 16 ? 0x80 : 0;
  attribute_ = static_cast<std::uint8_t>(blink | (background % 8) << 4 | foreground % 16);
  screen_.border = static_cast<std::uint8_t>(border);
}

void Console::locate(int row, int column, int cursor, StepSite step) {
  if (!in_byte_range(row) || !in_byte_range(column) || !in_byte_range(cursor) || row == 0 ||
      row > screen_rows || column == 0 || column > screen_.width) {
    fatal_error(error_code::illegal_function_call, step);
  }
  screen_.cursor = cursor == 0 ? CursorShape::hidden : CursorShape::normal;
  place_cursor(row, column);
}

void Console::beep() {
  play_tone(bell_hertz, bell_length);
}

void Console::play_tone(int hertz, Duration length) {
  // What the program wrote before the tone is on view when it sounds. The
  // wait is on the clock, not on the keyboard, so keys typed meanwhile stay
  // queued; a break ends it at the next turn.
  prepare_wait();
  // The first tone passes at once, since tone_end_ starts at the minimum time; an early wake-up
  // just takes another turn.
  while (clock_.now() < tone_end_) {
    stop_if_end_requested(end_requests_);
    stop_if_break();
    clock_.sleep_until(tone_end_);
  }
  stop_if_end_requested(end_requests_);
  stop_if_break();
  speaker_.start_tone(hertz, length);
  tone_end_ = clock_.now() + length;
}

bool Console::take_break() {
  if (!keyboard_.take_break()) {
    return false;
  }
  // A break silences the tone in progress.
  speaker_.silence();
  // Otherwise the next tone would still wait out the length of the silenced one.
  tone_end_ = std::min(tone_end_, clock_.now());
  return true;
}

void Console::stop_if_break() {
  if (take_break()) {
    break_stop();
  }
}

std::optional<Key> Console::next_key() {
  stop_if_end_requested(end_requests_);
  if (take_break()) {
    return Key{3, 0};
  }
  return keyboard_.read_key();
}

Text Console::poll_key() {
  const std::optional<Key> key = next_key();
  if (!key) {
    return {};
  }
  // A key without a character code becomes a zero character and its scan code, so Up gives 0 and
  // 72.
  if (key->code != 0) {
    return Text(1, static_cast<char>(key->code));
  }
  return Text{'\0', static_cast<char>(key->scan)};
}

void Console::prepare_wait() {
  // The hook runs before the view is shown, so that anything it changes on the screen is included.
  if (before_wait_) {
    before_wait_();
  }
  display_.show(screen_);
}

void Console::wait_for_input() {
  stop_if_end_requested(end_requests_);
  prepare_wait();
  keyboard_.wait(std::nullopt);
}

Key Console::wait_for_key() {
  // A wait can end without a key, so next_key looks again for an end request, a break and a key.
  for (;;) {
    if (const std::optional<Key> key = next_key()) {
      return *key;
    }
    wait_for_input();
  }
}

void Console::place_cursor(int row, int column) {
  screen_.cursor_row = row;
  screen_.cursor_column = column;
}

void Console::set_cursor_shape(CursorShape shape) {
  screen_.cursor = shape;
}

std::uint64_t Console::scroll_count() const {
  return scroll_count_;
}

void Console::set_before_wait(std::function<void()> hook) {
  before_wait_ = std::move(hook);
}

void Console::refresh() {
  display_.show(screen_);
}

void Console::pause(Duration length) {
  prepare_wait();
  // The end is fixed once, so that early wake-ups do not lengthen the pause.
  const TimePoint end = clock_.now() + length;
  for (;;) {
    stop_if_end_requested(end_requests_);
    if (clock_.now() >= end) {
      return;
    }
    clock_.sleep_until(end);
  }
}

void Console::finish() {
  speaker_.silence();
  screen_.cursor = CursorShape::normal;
  prepare_wait();
}

}  // namespace cassette
