/*
 * Lets the user type and change one line on the console until Enter. Each key becomes one code,
 * which act() turns into a change of line_ and index_ and a matching redraw through echo(). The
 * text, the index and the screen cursor must move together: index_ stays between 0 and the length,
 * and the cursor stands on the cell of that character. The kept positions are corrected after each
 * echoed code, because output may scroll the screen.
 */
#include "services/console/line_editor.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "services/runtime/run_error.h"

namespace cassette {

namespace {

// The codes the editor acts on, as the keyboard gives them with Ctrl.
namespace code {
constexpr int ctrl_pgdn = 1;
constexpr int ctrl_b = 2;
constexpr int break_key = 3;
constexpr int cut = 5;
constexpr int ctrl_f = 6;
constexpr int backspace = 8;
constexpr int tab = 9;
constexpr int ctrl_j = 10;
constexpr int ctrl_k = 11;
constexpr int ctrl_l = 12;
constexpr int enter = 13;
constexpr int end = 14;
constexpr int insert = 18;
constexpr int escape = 27;
constexpr int right = 28;
constexpr int left = 29;
constexpr int up = 30;
constexpr int down = 31;
constexpr int del = 127;
}  // namespace code

// The extended keys the editor knows, by PC scan code.
std::optional<int> translate_extended(std::uint8_t scan) {
  switch (scan) {
    case 71:  // Home
      return code::ctrl_k;
    case 72:  // Up
      return code::up;
    case 75:  // Left
      return code::left;
    case 77:  // Right
      return code::right;
    case 79:  // End
      return code::end;
    case 80:  // Down
      return code::down;
    case 82:  // Ins
      return code::insert;
    case 83:  // Del
      return code::del;
    case 115:  // Ctrl-Left
      return code::ctrl_b;
    case 116:  // Ctrl-Right
      return code::ctrl_f;
    case 117:  // Ctrl-End
      return code::cut;
    case 118:  // Ctrl-PgDn
      return code::ctrl_pgdn;
    case 119:  // Ctrl-Home
      return code::ctrl_l;
    default:
      return std::nullopt;
  }
}

// Insert, Backspace, Del and Tab are not listed, so insert mode lasts through them.
bool switches_insert_off(int c) {
  return c == code::cut || c == code::end || c == code::escape || c == code::right ||
         c == code::left || c == code::enter || c == code::break_key;
}

// These codes have no action here; they ring instead of entering the line as characters.
bool is_bell_code(int c) {
  return c == code::ctrl_b || c == code::ctrl_f || c == code::ctrl_j || c == code::ctrl_k ||
         c == code::ctrl_l || c == code::up || c == code::down;
}

struct Position {
  int row;
  int column;
};

// One line being edited. The line lives here, never read back from the
// screen; the positions it keeps on the screen follow the text when rows 1
// to 24 scroll under it.
class LineEditor {
 public:
  // The members are declared in this order, so console_ is set before cursor() reads it and start_
  // before it is copied.
  explicit LineEditor(Console& console)
      : console_(console), start_(cursor()), end_(start_), mark_(start_) {}

  Text run() {
    for (;;) {
      console_.set_cursor_shape(insert_mode_ ? CursorShape::insert : CursorShape::normal);
      const Key key = console_.wait_for_key();
      // Hidden while the key is handled, so that a view shown by the bell has no cursor mark amid
      // the changes.
      console_.set_cursor_shape(CursorShape::hidden);
      const std::optional<int> c = key.code != 0 ? key.code : translate_extended(key.scan);
      if (!c) {
        editor_bell(console_);
        continue;
      }
      if (switches_insert_off(*c)) {
        insert_mode_ = false;
      }
      // The cursor stays where it was in the line; the line end is left to the caller.
      if (*c == code::enter) {
        return line_;
      }
      act(*c);
    }
  }

 private:
  void act(int c) {
    switch (c) {
      case code::break_key:
        // This throws, so control does not run on into the escape case.
        break_stop();
      case code::escape:
        erase_line();
        return;
      case code::cut:
        cut_at_index();
        return;
      case code::end:
        go_to(end_);
        index_ = length();
        return;
      case code::right:
        if (index_ < length()) {
          echo(code::right);
          ++index_;
        }
        return;
      case code::left:
        step_left();
        return;
      case code::insert:
        insert_mode_ = !insert_mode_;
        return;
      case code::backspace:
        if (step_left()) {
          delete_at_index();
        }
        return;
      case code::del:
        if (index_ < length()) {
          delete_at_index();
        }
        return;
      case code::tab:
        tab();
        return;
      default:
        if (is_bell_code(c)) {
          editor_bell(console_);
        } else {
          enter(static_cast<char>(c));
        }
    }
  }

  int length() const { return text_length(line_); }

  bool step_left() {
    if (index_ == 0) {
      return false;
    }
    echo(code::left);
    --index_;
    return true;
  }

  Position cursor() const {
    const Screen& s = console_.screen();
    return {s.cursor_row, s.cursor_column};
  }

  void go_to(Position p) { console_.place_cursor(p.row, p.column); }

  // Every character and cursor step goes through the screen output, so the
  // line wraps and scrolls like any other output.
  void echo(int c) {
    const std::uint64_t before = console_.scroll_count();
    console_.put_char(c);
    const auto scrolls = static_cast<int>(console_.scroll_count() - before);
    // Each scroll moves a kept position up one row: a start_ on row 24 is on row 23 after one. The
    // last row does not scroll, so positions there stay, and row 1 is the lowest value.
    for (Position* p : {&start_, &end_, &mark_}) {
      if (p->row < screen_rows) {
        p->row = std::max(1, p->row - scrolls);
      }
    }
  }

  void echo_from(int from) {
    for (int i = from; i < length(); ++i) {
      echo(static_cast<unsigned char>(line_[i]));
    }
  }

  void echo_blanks(int count) {
    for (int i = 0; i < count; ++i) {
      echo(' ');
    }
  }

  void enter(char c) {
    // With 255 characters and the index at 100, overwriting still works but inserting rings. At
    // index 255 both ring.
    if (index_ == max_line_length || (insert_mode_ && length() == max_line_length)) {
      editor_bell(console_);
      return;
    }
    if (insert_mode_ && index_ < length()) {
      line_.insert(line_.begin() + index_, c);
      echo(static_cast<unsigned char>(c));
      // mark_ is taken after the new character and before the tail is redrawn. As a member it is
      // corrected by echo() if the tail scrolls the screen, so the cursor returns to the right
      // row.
      mark_ = cursor();
      echo_from(index_ + 1);
      end_ = cursor();
      go_to(mark_);
      ++index_;
      return;
    }
    const bool lengthens = index_ == length();
    if (lengthens) {
      line_.push_back(c);
    } else {
      line_[index_] = c;
    }
    echo(static_cast<unsigned char>(c));
    ++index_;
    // Overwriting inside the line leaves its end where it was.
    if (lengthens) {
      end_ = cursor();
    }
  }

  // Needs index_ below the length. Deleting B from "ABCD" redraws "CD" one cell to the left and
  // puts a blank over the old D. The end then steps back one cell, from column 1 to the last
  // column of the row above.
  void delete_at_index() {
    mark_ = cursor();
    line_.erase(line_.begin() + index_);
    echo_from(index_);
    echo(' ');
    go_to(mark_);
    if (end_.column > 1) {
      --end_.column;
    } else if (end_.row > 1) {
      --end_.row;
      end_.column = console_.width();
    }
  }

  void erase_line() {
    go_to(start_);
    echo_blanks(length());
    go_to(start_);
    line_.clear();
    index_ = 0;
    end_ = start_;
  }

  void cut_at_index() {
    mark_ = cursor();
    // The blanks must be counted before line_ is shortened.
    echo_blanks(length() - index_);
    go_to(mark_);
    line_.resize(index_);
    end_ = cursor();
  }

  void tab() {
    // At column 10 this gives 8 - 2 = 6 blanks, ending at column 16. The room is checked for all
    // of them first, so a tab is entered whole or not at all.
    const int blanks = 8 - cursor().column % 8;
    if (length() + blanks >= max_line_length) {
      editor_bell(console_);
      return;
    }
    for (int i = 0; i < blanks; ++i) {
      enter(' ');
    }
  }

  Console& console_;
  Text line_;
  int index_ = 0;
  bool insert_mode_ = false;
  Position start_;
  Position end_;
  // The cursor position an operation returns to once it has rewritten cells.
  Position mark_;
};

}  // namespace

Text edit_line(Console& console) {
  // A new editor for each call starts with an empty line, insert mode off and the current cursor
  // as its start.
  return LineEditor(console).run();
}

void editor_bell(Console& console) {
  // The second call waits for the first tone to end, and a break or an end request during that
  // wait ends the run.
  console.play_tone(1000, system_tick);
  console.play_tone(500, system_tick);
}

}  // namespace cassette
