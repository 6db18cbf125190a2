#include "preview/printer/print_head.h"

#include <cstddef>

#include "preview/printer/dot_matrix_font.h"

namespace cassette::preview {
namespace {

constexpr double pin_pitch = 1.0 / 72;  // between two pins of the head
// Super- and subscripts print their rows half a pin apart, in the upper or the lower half of
// the line.
constexpr double subscript_drop = 4 * pin_pitch;
constexpr double emphasis_shift = 1.0 / 120;  // emphasis strikes every dot again, this far right
constexpr double double_strike_shift =
    1.0 / 216;                          // double-strike prints the line again, this far down
constexpr int half_dots_per_cell = 12;  // a character cell is 12 half-dot steps wide
constexpr int baseline_row = 6;         // italics lean about the bottom row of capitals
constexpr int underline_row = 8;        // the ninth pin

// Each dot of a character is struck once at every one of these offsets.
std::vector<Dot> strikes(const Style& style, double half_dot) {
  std::vector<Dot> offsets{{0, 0}};
  const auto strike_again = [&offsets](double dx, double dy) {
    const std::size_t count = offsets.size();
    for (std::size_t i = 0; i < count; ++i) {
      offsets.push_back({offsets[i].x + dx, offsets[i].y + dy});
    }
  };
  if (style.expanded) {
    strike_again(half_dot, 0);  // each column twice, filling the doubled cell
  }
  if (style.emphasised) {
    strike_again(emphasis_shift, 0);
  }
  if (style.double_strike) {
    strike_again(0, double_strike_shift);
  }
  return offsets;
}

}  // namespace

std::vector<Dot> character_dots(char character, const Style& style) {
  const double width = inches_across(character_width(style));
  const double half_dot = width / half_dots_per_cell;
  const double row_pitch = style.script == Script::none ? pin_pitch : pin_pitch / 2;
  const double rows_top = style.script == Script::subscript ? subscript_drop : 0;
  const std::vector<Dot> offsets = strikes(style, half_dot);
  std::vector<Dot> dots;
  const auto strike = [&](double x, double y) {
    for (const Dot& offset : offsets) {
      dots.push_back({x + offset.x, y + offset.y});
    }
  };
  const Glyph& rows = glyph(character);
  for (int row = 0; row < glyph_rows; ++row) {
    const double slant = style.italic ? (baseline_row - row) * half_dot / 2 : 0;
    for (int column = 0; column < glyph_columns; ++column) {
      if ((rows[row] & (0x10 >> column)) != 0) {
        strike((1 + 2 * column) * half_dot + slant, rows_top + (row + 0.5) * row_pitch);
      }
    }
  }
  if (style.underline) {
    for (int step = 0; step < half_dots_per_cell; ++step) {
      strike((step + 0.5) * half_dot, (underline_row + 0.5) * pin_pitch);
    }
  }
  return dots;
}

namespace {

void add_run_dots(const TextRun& run, std::vector<Dot>& dots) {
  const double width = inches_across(character_width(run.style));
  for (std::size_t i = 0; i < run.text.size(); ++i) {
    const double left = inches_across(run.x) + static_cast<double>(i) * width;
    for (const Dot& dot : character_dots(run.text[i], run.style)) {
      dots.push_back({left + dot.x, inches_down(run.y) + dot.y});
    }
  }
}

void add_column_dots(const DotColumn& column, std::vector<Dot>& dots) {
  for (int pin = 0; pin < 9; ++pin) {
    if ((column.pins & (1 << pin)) != 0) {
      dots.push_back({inches_across(column.x), inches_down(column.y) + (pin + 0.5) * pin_pitch});
    }
  }
}

}  // namespace

std::vector<Dot> graphics_dots(const Page& page) {
  std::vector<Dot> dots;
  for (const DotColumn& column : page.graphics) {
    add_column_dots(column, dots);
  }
  return dots;
}

std::vector<Dot> page_dots(const Page& page) {
  std::vector<Dot> dots;
  for (const TextRun& run : page.runs) {
    add_run_dots(run, dots);
  }
  const std::vector<Dot> columns = graphics_dots(page);
  dots.insert(dots.end(), columns.begin(), columns.end());
  return dots;
}

}  // namespace cassette::preview
