// What a printer byte stream puts on paper: the forms it fed, and on each the characters and
// bit-image dot columns it printed. Built by interpret() and drawn by the preview; it knows
// nothing of drawing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace cassette::preview {

// Positions are whole numbers of these units, so that no rounding creeps into a line: every
// pitch and bit-image density of the printer is a whole number of 1/7920 inch, every line
// spacing a whole number of 1/216 inch.
inline constexpr int horizontal_units_per_inch = 7920;
inline constexpr int vertical_units_per_inch = 216;

// Positions and lengths in inches.
constexpr double inches_across(double units) {
  return units / horizontal_units_per_inch;
}
constexpr double inches_down(double units) {
  return units / vertical_units_per_inch;
}

// The print line is 8 inches long: 80 characters of pica, 132 of condensed.
inline constexpr int line_length = 8 * horizontal_units_per_inch;

enum class Pitch { pica, condensed };
enum class Script { none, superscript, subscript };

// How a character comes out, once the printer's priorities between modes have been applied.
struct Style {
  Pitch pitch = Pitch::pica;
  bool expanded = false;
  bool emphasised = false;
  bool double_strike = false;
  bool italic = false;
  bool underline = false;
  Script script = Script::none;

  friend bool operator==(const Style&, const Style&) = default;
};

// The advance of one character, in horizontal units.
int character_width(const Style& style);

// Characters printed side by side in one style; blanks between them are part of the run.
struct TextRun {
  int x = 0;  // left edge of the first character, from the first print position
  int y = 0;  // top pin row, from the top of the form
  std::string text;
  Style style;

  friend bool operator==(const TextRun&, const TextRun&) = default;
};

// What one pass of the head struck with a bit image at one height and density: a column of
// pins for each column position from x on, bit 0 the top pin and bit 8 the ninth. Passes
// printed over one another on the same columns are kept as one, their pins joined, so that
// overprinting costs nothing more.
struct BitImagePass {
  int x = 0;             // the first column
  int y = 0;             // the top pin row
  int column_width = 0;  // horizontal units from one column to the next
  std::vector<std::uint16_t> columns;

  friend bool operator==(const BitImagePass&, const BitImagePass&) = default;
};

struct Page {
  int length = 0;  // vertical units
  std::vector<TextRun> runs;
  std::vector<BitImagePass> graphics;

  bool blank() const { return runs.empty() && graphics.empty(); }
  // The characters and bit-image columns it holds.
  std::size_t marks() const;
};

struct PageModel {
  std::vector<Page> pages;
  // The stream fed more forms than the model keeps; what came after them is not in it.
  bool cut_short = false;
  std::size_t overfull_page = 0;  // see StreamInterpreter::overfull_page
};

}  // namespace cassette::preview
