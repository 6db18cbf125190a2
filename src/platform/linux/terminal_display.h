#pragma once

#include <array>
#include <optional>

#include "host/display.h"

namespace cassette {

class SignalFlags;

// The screen's view in the user's terminal, drawn with ncurses on standard
// output. The terminal shows the program's cells and nothing else: no
// alternate screen, none of the terminal's default colours.
class TerminalDisplay : public Display {
 public:
  // Starts ncurses; throws std::runtime_error, saying why, when standard input
  // and output are not a terminal that it can drive.
  explicit TerminalDisplay(SignalFlags& signals);
  TerminalDisplay(const TerminalDisplay&) = delete;
  TerminalDisplay& operator=(const TerminalDisplay&) = delete;

  int width() const override { return width_; }
  void show(const Screen& screen) override;
  // Takes a change of the terminal's size, if one came, and draws the last
  // screen again to fit.
  void follow_resize();
  // Hands the terminal back to the shell: the last screen stays as it is, the
  // cursor visible where the program's stood, the colours reset.
  void release();

 private:
  // A cell as ncurses draws it.
  struct Look {
    wchar_t glyph;
    unsigned attributes;
    short pair;
  };
  // Where the screen stands on the terminal and how much of it fits.
  struct Layout {
    int top;
    int left;
    int shown_rows;
    int shown_columns;
  };

  void take_new_size();
  Layout layout(const Screen& screen) const;
  void draw(const Screen& screen);
  // In place of the screen while the terminal is too small for it: one
  // centred line that says what size it needs and what it has.
  void draw_size_notice(int width);
  void take_pair_zero(std::uint8_t dominant);
  // The whole terminal cleared to `blank`, written in full at the next update.
  void clear_to(Look blank);
  void draw_everything(const Screen& screen, const Layout& where, Look frame,
                       std::uint8_t dominant);
  void draw_frame(const Layout& where, Look frame);
  void draw_changes(const Screen& screen, const Layout& where);
  // Writes, as runs, the cells for which differs(cell, row, column) holds.
  template <class Differs>
  void draw_runs(const Screen& screen, const Layout& where, Differs differs);
  void place_cursor(const Screen& screen, const Layout& where);
  Look look(Cell cell);
  Look frame_look(std::uint8_t border, std::uint8_t dominant);
  short pair_for(int foreground, int background);

  SignalFlags& signals_;
  int width_ = max_screen_width;
  int colors_ = 0;  // 0 on a terminal without colours
  // Pair 0 is made the screen's most common colours: ncurses returns to them
  // after every update without a byte, and where the terminal erases in the
  // current background colour, it clears in them.
  bool owns_pair_zero_ = false;
  bool erases_in_color_ = false;
  std::optional<int> pair_zero_colors_;
  std::array<short, 16 * 16> pairs_{};  // by foreground * 16 + background; 0 while unset
  short next_pair_ = 1;
  std::array<wchar_t, 256> glyphs_{};
  const char* set_cursor_shape_ = nullptr;  // DECSCUSR, where the terminal has it
  const char* reset_cursor_shape_ = nullptr;
  bool cursor_shape_set_ = false;
  std::optional<CursorShape> cursor_;  // as the terminal shows it; unknown at start
  Screen last_{};
  bool drawn_ = false;
  bool redraw_ = true;
  bool showing_notice_ = false;
};

}  // namespace cassette
