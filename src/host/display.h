#pragma once

#include <array>
#include <cstdint>

namespace cassette {

inline constexpr int screen_rows = 25;
inline constexpr int max_screen_width = 80;

enum class CursorShape : std::uint8_t { hidden, normal, insert };

// One character cell: a code of the PC character set and its attribute byte
// (bit 7 blink, bits 4-6 background, bits 0-3 foreground).
struct Cell {
  std::uint8_t code = ' ';
  std::uint8_t attribute = 7;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// The whole picture the program shows: cells, cursor mark and frame colour.
// Rows and columns are 1-based, as the program counts them.
struct Screen {
  int width = max_screen_width;
  std::array<Cell, screen_rows * max_screen_width> cells{};
  int cursor_row = 1;
  int cursor_column = 1;
  CursorShape cursor = CursorShape::hidden;
  std::uint8_t border = 0;

  Cell& at(int row, int column) { return cells[(row - 1) * width + (column - 1)]; }
  const Cell& at(int row, int column) const { return cells[(row - 1) * width + (column - 1)]; }
};

// The view of the screen on the host.
class Display {
 public:
  virtual ~Display() = default;
  // The width found when the program starts: 80, or 40 on a narrow terminal.
  virtual int width() const = 0;
  // Brings the view up to date with the screen.
  virtual void show(const Screen& screen) = 0;
};

}  // namespace cassette
