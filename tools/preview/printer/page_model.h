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

// One column of a bit image: bit 0 of pins is the top pin, bit 8 the ninth.
struct DotColumn {
  int x = 0;
  int y = 0;
  std::uint16_t pins = 0;

  friend bool operator==(const DotColumn&, const DotColumn&) = default;
};

struct Page {
  int length = 0;  // vertical units
  std::vector<TextRun> runs;
  std::vector<DotColumn> graphics;

  bool blank() const { return runs.empty() && graphics.empty(); }
  // The characters and dot columns printed on it.
  std::size_t marks() const;
};

struct PageModel {
  std::vector<Page> pages;
  // The stream fed more forms than the model keeps; what came after them is not in it.
  bool cut_short = false;
  std::size_t overfull_page = 0;  // see StreamInterpreter::overfull_page
};

}  // namespace cassette::preview
