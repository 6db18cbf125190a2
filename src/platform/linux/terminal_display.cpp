#include "platform/linux/terminal_display.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/codec/pc_charset.h"
#include "platform/codec/terminal_colors.h"
#include "platform/codec/visible_text.h"
#include "platform/linux/signal_flags.h"

namespace cassette {

namespace {

constexpr std::uint8_t blink_bit = 0x80;

// Blanks show nothing of their foreground or blinking, so a blank that blinks
// is drawn as one that doesn't and can be cleared like any other.
bool is_blank(std::uint8_t code) {
  return code == 0x00 || code == ' ';
}

std::uint8_t shown_attribute(Cell cell) {
  return is_blank(cell.code) ? cell.attribute & ~blink_bit : cell.attribute;
}

// The attribute of most of the screen's cells: the colour of its last clear.
std::uint8_t dominant_attribute(const Screen& screen) {
  std::array<int, 256> counts{};
  const int cells = screen_rows * screen.width;
  for (int i = 0; i < cells; ++i) {
    ++counts[shown_attribute(screen.cells[i])];
  }
  return static_cast<std::uint8_t>(std::ranges::max_element(counts) - counts.begin());
}

// ncurses sends what it sets up when it starts (the switch to the alternate
// screen among it) with its first update, and some of it through stdio. All
// of that goes to /dev/null; the first frame then draws the whole screen.
void discard_start_up_output() {
  const int terminal = dup(STDOUT_FILENO);
  const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (terminal >= 0 && null >= 0) {
    dup2(null, STDOUT_FILENO);
    std::fflush(stdout);
    doupdate();
    dup2(terminal, STDOUT_FILENO);
  }
  for (int fd : {terminal, null}) {
    if (fd >= 0) {
      close(fd);
    }
  }
}

// tmux's own terminal descriptions (tmux*, and screen* inside tmux) leave out
// that it erases in the current background colour, so ncurses would clear a
// coloured screen with 2000 blanks. tmux takes xterm's sequences and erases
// as xterm does, so inside it the program writes for xterm. Keys are decoded
// by the program itself and do not depend on the description.
const char* inside_tmux_type() {
  const char* term = std::getenv("TERM");
  const std::string_view name = term == nullptr ? "" : term;
  const bool tmux =
      name.starts_with("tmux") || (name.starts_with("screen") && std::getenv("TMUX") != nullptr);
  return tmux ? "xterm-256color" : nullptr;
}

// Raw input: every key arrives as its bytes (Ctrl-C, Ctrl-S, Ctrl-Z, Ctrl-V
// included), CR stays CR, nothing is echoed, all 8 bits pass.
void take_raw_mode() {
  raw();
  noecho();
  nonl();
  termios modes{};
  if (tcgetattr(STDIN_FILENO, &modes) == 0) {
    modes.c_iflag &= ~(ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | BRKINT | PARMRK);
    modes.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    modes.c_cflag |= CS8;
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &modes);
    def_prog_mode();  // so that ncurses comes back to these after a stop
  }
}

const char* string_capability(const char* name) {
  const char* value = tigetstr(name);
  return value == nullptr || value == reinterpret_cast<const char*>(-1) ? nullptr : value;
}

// Sends a capability at once. It goes through stdio, as ncurses' own putp
// does, so it must follow an update, which empties ncurses' buffer.
void send_capability(const char* value) {
  if (value != nullptr) {
    tputs(value, 1, std::putchar);
    std::fflush(stdout);
  }
}

cchar_t to_cchar(wchar_t glyph, unsigned attributes, short pair) {
  const wchar_t text[2] = {glyph, L'\0'};
  cchar_t cell{};
  setcchar(&cell, text, attributes, pair, nullptr);
  return cell;
}

// Why the program cannot run on what it was given, before the terminal's
// description is looked at: the screen needs a terminal on both ends, of a
// type that TERM names.
std::optional<std::string> refusal() {
  if (isatty(STDIN_FILENO) == 0) {
    return "standard input is not a terminal";
  }
  if (isatty(STDOUT_FILENO) == 0) {
    return "standard output is not a terminal";
  }
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') {
    return "TERM is not set, so the terminal's type is unknown";
  }
  return std::nullopt;
}

// TERM as a refusal names it: the value comes from outside.
std::string terminal_type() {
  return "terminal type \"" + visible_text(std::getenv("TERM")) + "\" (TERM)";
}

// Starts ncurses on the terminal, loading its description once: the one
// that TERM names, or xterm's inside tmux, and TERM's own where that one is
// missing.
SCREEN* start_screen() {
  SCREEN* screen = newterm(inside_tmux_type(), stdout, stdin);
  if (screen == nullptr && inside_tmux_type() != nullptr) {
    screen = newterm(nullptr, stdout, stdin);
  }
  return screen;
}

}  // namespace

TerminalDisplay::TerminalDisplay(SignalFlags& signals) : signals_(signals) {
  std::setlocale(LC_CTYPE, "");
  if (const std::optional<std::string> cause = refusal()) {
    throw std::runtime_error(*cause);
  }
  termios shell_modes{};
  const bool has_shell_modes = tcgetattr(STDIN_FILENO, &shell_modes) == 0;
  SCREEN* screen = start_screen();
  if (screen == nullptr) {
    throw std::runtime_error(terminal_type() + " is not in the terminfo database");
  }
  if (cursor_address == nullptr) {
    // Nothing has been sent yet: the terminal is given back as it was.
    delscreen(screen);
    if (has_shell_modes) {
      tcsetattr(STDIN_FILENO, TCSANOW, &shell_modes);
    }
    throw std::runtime_error(terminal_type() + " cannot move the cursor");
  }
  // The program's screen stays in the terminal's own screen, and stays there
  // when the program ends, also after a stop and a resume.
  enter_ca_mode = nullptr;
  exit_ca_mode = nullptr;
  take_raw_mode();
  if (has_colors()) {
    start_color();
    colors_ = COLORS;
  }
  owns_pair_zero_ = colors_ > 0 && (orig_pair != nullptr || orig_colors != nullptr);
  erases_in_color_ = back_color_erase;
  set_cursor_shape_ = string_capability("Ss");
  reset_cursor_shape_ = string_capability("Se");
  discard_start_up_output();

  const bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  for (int code = 0; code < 256; ++code) {
    const auto glyph = static_cast<wchar_t>(pc_to_unicode(static_cast<std::uint8_t>(code)));
    glyphs_[code] = utf8 && wcwidth(glyph) == 1
                        ? glyph
                        : static_cast<wchar_t>(pc_to_ascii(static_cast<std::uint8_t>(code)));
  }
  width_ = COLS < max_screen_width ? 40 : max_screen_width;
}

void TerminalDisplay::show(const Screen& screen) {
  const SignalFlags::TerminalWrites writes(signals_);
  if (signals_.take_resize()) {
    take_new_size();
  }
  draw(screen);
}

void TerminalDisplay::follow_resize() {
  if (signals_.take_resize()) {
    take_new_size();
    if (drawn_) {
      const SignalFlags::TerminalWrites writes(signals_);
      draw(last_);
    }
  }
}

void TerminalDisplay::take_new_size() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resize_term(size.ws_row, size.ws_col);
  }
  redraw_ = true;
}

TerminalDisplay::Layout TerminalDisplay::layout(const Screen& screen) const {
  return {.top = std::max(0, (LINES - screen_rows) / 2),
          .left = std::max(0, (COLS - screen.width) / 2),
          .shown_rows = std::min(screen_rows, LINES),
          .shown_columns = std::min(screen.width, COLS)};
}

void TerminalDisplay::draw(const Screen& screen) {
  if (LINES < screen_rows || COLS < screen.width) {
    draw_size_notice(screen.width);
    last_ = screen;
    drawn_ = true;
    return;
  }
  if (showing_notice_) {
    showing_notice_ = false;
    redraw_ = true;
  }
  const std::uint8_t dominant = dominant_attribute(screen);
  take_pair_zero(dominant);
  const Layout where = layout(screen);
  const bool has_frame = LINES > screen_rows || COLS > screen.width;
  if (drawn_ && has_frame && screen.border != last_.border) {
    redraw_ = true;
  }
  if (redraw_) {
    draw_everything(screen, where, frame_look(screen.border, dominant), dominant);
  } else {
    draw_changes(screen, where);
  }
  place_cursor(screen, where);
  last_ = screen;
  drawn_ = true;
  redraw_ = false;
}

void TerminalDisplay::draw_size_notice(int width) {
  if (showing_notice_ && !redraw_) {
    return;
  }
  showing_notice_ = true;
  redraw_ = false;
  // The PC's plain light grey on black, over the whole terminal.
  constexpr std::uint8_t plain = 7;
  take_pair_zero(plain);
  const Look look_of_plain = look(Cell{' ', plain});
  clear_to(look_of_plain);
  // The longest wording that fits the terminal's width, down to the size
  // alone.
  const std::string needed = std::to_string(width) + "x" + std::to_string(screen_rows);
  const std::string has = std::to_string(COLS) + "x" + std::to_string(LINES);
  std::string notice;
  for (const std::string& wording : {"Cassette Label needs " + needed + "; this terminal is " + has,
                                     "Needs " + needed + "; has " + has, needed}) {
    notice = wording;
    if (static_cast<int>(notice.size()) <= COLS) {
      break;
    }
  }
  const int length = static_cast<int>(notice.size());
  wattr_set(stdscr, look_of_plain.attributes, look_of_plain.pair, nullptr);
  mvwaddnstr(stdscr, LINES / 2, std::max(0, (COLS - length) / 2), notice.c_str(), COLS);
  wattr_set(stdscr, A_NORMAL, 0, nullptr);
  leaveok(stdscr, TRUE);
  wnoutrefresh(stdscr);
  doupdate();
  if (cursor_ != CursorShape::hidden) {
    curs_set(0);
    cursor_ = CursorShape::hidden;
  }
}

void TerminalDisplay::take_pair_zero(std::uint8_t dominant) {
  if (!owns_pair_zero_) {
    return;
  }
  const CellColors colors = cell_colors(dominant, colors_);
  const int key = colors.foreground * 16 + colors.background;
  if (pair_zero_colors_ == key) {
    return;
  }
  if (assume_default_colors(colors.foreground, colors.background) == OK) {
    pair_zero_colors_ = key;
  } else {
    owns_pair_zero_ = false;
    pair_zero_colors_.reset();
  }
  redraw_ = true;
}

void TerminalDisplay::clear_to(Look blank) {
  const cchar_t blank_cell = to_cchar(blank.glyph, blank.attributes, blank.pair);
  wbkgrndset(stdscr, &blank_cell);
  werase(stdscr);
  if (erases_in_color_) {
    // A clear in the blank's colour, then only what differs from it.
    clearok(curscr, TRUE);
  } else {
    // A clear would leave the terminal's default colours: every cell is
    // written instead.
    redrawwin(stdscr);
  }
}

void TerminalDisplay::draw_everything(const Screen& screen, const Layout& where, Look frame,
                                      std::uint8_t dominant) {
  // The whole terminal starts as the blank of the screen's main colour; then
  // only what differs from it is written: the frame, and the cells that are
  // not that blank.
  const Look blank = look(Cell{' ', dominant});
  clear_to(blank);
  if (frame.pair != blank.pair || frame.attributes != blank.attributes) {
    draw_frame(where, frame);
  }
  draw_runs(screen, where, [&](Cell cell, int, int) {
    return shown_attribute(cell) != dominant || glyphs_[cell.code] != L' ';
  });
}

void TerminalDisplay::draw_frame(const Layout& where, Look frame) {
  const std::vector<cchar_t> row(static_cast<std::size_t>(COLS),
                                 to_cchar(frame.glyph, frame.attributes, frame.pair));
  for (int y = 0; y < LINES; ++y) {
    if (y < where.top || y >= where.top + where.shown_rows) {
      mvwadd_wchnstr(stdscr, y, 0, row.data(), COLS);
    } else {
      mvwadd_wchnstr(stdscr, y, 0, row.data(), where.left);
      const int right = where.left + where.shown_columns;
      mvwadd_wchnstr(stdscr, y, right, row.data(), COLS - right);
    }
  }
}

void TerminalDisplay::draw_changes(const Screen& screen, const Layout& where) {
  draw_runs(screen, where, [&](Cell cell, int r, int x) { return cell != last_.at(r, x); });
}

template <class Differs>
void TerminalDisplay::draw_runs(const Screen& screen, const Layout& where, Differs differs) {
  std::vector<cchar_t> run;
  for (int r = 1; r <= where.shown_rows; ++r) {
    int x = 1;
    while (x <= where.shown_columns) {
      if (!differs(screen.at(r, x), r, x)) {
        ++x;
        continue;
      }
      const int first = x;
      run.clear();
      for (; x <= where.shown_columns && differs(screen.at(r, x), r, x); ++x) {
        const Look cell = look(screen.at(r, x));
        run.push_back(to_cchar(cell.glyph, cell.attributes, cell.pair));
      }
      mvwadd_wchnstr(stdscr, where.top + r - 1, where.left + first - 1, run.data(),
                     static_cast<int>(run.size()));
    }
  }
}

void TerminalDisplay::place_cursor(const Screen& screen, const Layout& where) {
  const bool inside =
      screen.cursor_row <= where.shown_rows && screen.cursor_column <= where.shown_columns;
  const CursorShape wanted = inside ? screen.cursor : CursorShape::hidden;
  const bool changed = cursor_ != wanted;
  if (wanted == CursorShape::hidden) {
    // Hidden, the cursor can stay wherever the last cell left it.
    leaveok(stdscr, TRUE);
    if (changed) {
      curs_set(0);
    }
  } else {
    leaveok(stdscr, FALSE);
    wmove(stdscr, where.top + screen.cursor_row - 1, where.left + screen.cursor_column - 1);
  }
  wnoutrefresh(stdscr);
  doupdate();
  if (changed && wanted != CursorShape::hidden) {
    const bool insert = wanted == CursorShape::insert;
    if (set_cursor_shape_ != nullptr) {
      // A block for insert mode, the PC's underline otherwise.
      curs_set(1);
      send_capability(tiparm(set_cursor_shape_, insert ? 2 : 4));
      cursor_shape_set_ = true;
    } else {
      // ncurses' "very visible" cursor, a block on the Linux console.
      curs_set(insert ? 2 : 1);
    }
  }
  cursor_ = wanted;
}

TerminalDisplay::Look TerminalDisplay::look(Cell cell) {
  const std::uint8_t attribute = shown_attribute(cell);
  const CellColors colors = cell_colors(attribute, colors_ > 0 ? colors_ : 8);
  unsigned attributes = (colors.blink ? A_BLINK : A_NORMAL) | (colors.bold ? A_BOLD : A_NORMAL);
  short pair = 0;
  if (colors_ > 0) {
    pair = pair_for(colors.foreground, colors.background);
  } else if (colors.background == ansi_color(7)) {
    attributes |= A_REVERSE;  // light grey behind, as the PC's monochrome adapter shows it
  }
  return {glyphs_[cell.code], attributes, pair};
}

TerminalDisplay::Look TerminalDisplay::frame_look(std::uint8_t border, std::uint8_t dominant) {
  // The frame is blank: its foreground is the screen's, so that a frame in
  // the screen's background is the very same blank.
  const short pair = colors_ > 0 ? pair_for(cell_colors(dominant, colors_).foreground,
                                            frame_color(border, colors_))
                                 : 0;
  return {L' ', A_NORMAL, pair};
}

short TerminalDisplay::pair_for(int foreground, int background) {
  const int key = foreground * 16 + background;
  if (pair_zero_colors_ == key) {
    return 0;
  }
  short& pair = pairs_[key];
  if (pair == 0) {
    if (next_pair_ >= COLOR_PAIRS) {
      // No pair left, which only a terminal of 8 colours showing nearly all
      // their combinations at once could come to: share the last one.
      return static_cast<short>(next_pair_ - 1);
    }
    init_pair(next_pair_, static_cast<short>(foreground), static_cast<short>(background));
    pair = next_pair_++;
  }
  return pair;
}

void TerminalDisplay::release() {
  if (!drawn_) {
    return;  // the terminal was never touched
  }
  const SignalFlags::TerminalWrites writes(signals_);
  const Layout where = layout(last_);
  leaveok(stdscr, FALSE);
  wmove(stdscr, std::min(where.top + last_.cursor_row - 1, LINES - 1),
        std::min(where.left + last_.cursor_column - 1, COLS - 1));
  wnoutrefresh(stdscr);
  doupdate();
  curs_set(1);
  if (cursor_shape_set_) {
    send_capability(reset_cursor_shape_);
  }
  send_capability(exit_attribute_mode);
  send_capability(orig_pair);
}

}  // namespace cassette
