#pragma once

#include <cstdint>

// How the PC's 16 text colours show on a terminal's colours.

namespace cassette {

// A cell's look on a colour terminal: the terminal's colour numbers (ANSI
// order) and the attributes that stand in for what the colours can't show.
struct CellColors {
  int foreground = 7;
  int background = 0;
  bool bold = false;  // a bright foreground where the terminal has only 8 colours
  bool blink = false;
  friend bool operator==(const CellColors&, const CellColors&) = default;
};

// The terminal's colour for a PC colour 0-15 on a terminal with 16 colours
// or more: the PC counts blue before red, ANSI red before blue.
int ansi_color(int pc_color);

// The look of an attribute byte (bit 7 blink, bits 4-6 background, bits 0-3
// foreground) on a terminal with `colors` colours.
CellColors cell_colors(std::uint8_t attribute, int colors);

// The terminal's colour for the frame around the screen, which may be any of
// the 16 colours.
int frame_color(std::uint8_t border, int colors);

}  // namespace cassette
