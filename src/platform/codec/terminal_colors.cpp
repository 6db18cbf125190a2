#include "platform/codec/terminal_colors.h"

#include <array>

namespace cassette {

namespace {

constexpr std::array<int, 8> ansi_of_pc = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr int bright = 8;

// The colour a terminal with `colors` colours can show for a PC colour 0-15;
// with only 8 the bright half falls back to its dark twin.
int shown_color(int pc_color, int colors) {
  return colors >= 16 ? ansi_color(pc_color) : ansi_color(pc_color % bright);
}

}  // namespace

int ansi_color(int pc_color) {
  return ansi_of_pc[pc_color % bright] + (pc_color >= bright ? bright : 0);
}

CellColors cell_colors(std::uint8_t attribute, int colors) {
  const int foreground = attribute & 0x0F;
  const int background = (attribute >> 4) & 0x07;
  return {.foreground = shown_color(foreground, colors),
          .background = ansi_color(background),
          .bold = foreground >= bright && colors < 16,
          .blink = (attribute & 0x80) != 0};
}

int frame_color(std::uint8_t border, int colors) {
  return shown_color(border & 0x0F, colors);
}

}  // namespace cassette
