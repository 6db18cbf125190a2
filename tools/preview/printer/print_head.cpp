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

double rows_top(const Style& style) {
  return style.script == Script::subscript ? subscript_drop : 0;
}

double row_pitch(const Style& style) {
  return style.script == Script::none ? pin_pitch : pin_pitch / 2;
}

}  // namespace

Band character_band(const Style& style) {
  const double top = rows_top(style);
  if (style.underline) {
    return {top, line_depth - top};
  }
  // The rows, and below them what the double strike and the ink's spread add to a full line.
  constexpr double below_rows = line_depth - glyph_rows * pin_pitch;
  return {top, glyph_rows * row_pitch(style) + below_rows};
}

std::vector<Dot> character_dots(char character, const Style& style) {
  const double width = inches_across(character_width(style));
  const double half_dot = width / half_dots_per_cell;
  const double pitch = row_pitch(style);
  const double top = rows_top(style);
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
      if ((rows[row] & (1 << (glyph_columns - 1 - column))) != 0) {
        strike((1 + 2 * column) * half_dot + slant, top + (row + 0.5) * pitch);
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

void for_each_character_dot(const Page& page, const std::function<void(const Dot&)>& take) {
  for (const TextRun& run : page.runs) {
    const double width = inches_across(character_width(run.style));
    for (std::size_t i = 0; i < run.text.size(); ++i) {
      const double left = inches_across(run.x) + static_cast<double>(i) * width;
      for (const Dot& dot : character_dots(run.text[i], run.style)) {
        take({left + dot.x, inches_down(run.y) + dot.y});
      }
    }
  }
}

void for_each_stroke(const BitImagePass& pass, const std::function<void(const Stroke&)>& take) {
  const double step = inches_across(pass.column_width);
  // Dots closer than their width overlap: a row of them is one stroke.
  const bool joined = step < dot_diameter;
  for (int pin = 0; pin < 9; ++pin) {
    const double y = inches_down(pass.y) + (pin + 0.5) * pin_pitch;
    const auto struck = [&](std::size_t column) {
      return column < pass.columns.size() && (pass.columns[column] & (1 << pin)) != 0;
    };
    for (std::size_t column = 0; column < pass.columns.size(); ++column) {
      if (!struck(column)) {
        continue;
      }
      std::size_t last = column;
      while (joined && struck(last + 1)) {
        ++last;
      }
      const double left = inches_across(pass.x) + static_cast<double>(column) * step;
      take({left, left + static_cast<double>(last - column) * step, y});
      column = last;
    }
  }
}

std::size_t graphics_strokes(const Page& page) {
  std::size_t count = 0;
  for (const BitImagePass& pass : page.graphics) {
    for_each_stroke(pass, [&count](const Stroke&) { ++count; });
  }
  return count;
}

}  // namespace cassette::preview
