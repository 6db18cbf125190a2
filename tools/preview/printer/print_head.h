// Where the pins strike: the dots that the characters and bit images of a page leave on the
// paper, with the print modes applied as the head applies them.
#pragma once

#include <vector>

#include "preview/printer/page_model.h"

namespace cassette::preview {

// The centre of one dot, in inches from the first print position and the top of the form.
struct Dot {
  double x = 0;
  double y = 0;
};

// The dots of one character, from the left edge of its cell and the top of its line.
std::vector<Dot> character_dots(char character, const Style& style);

// The dots of the page's bit images.
std::vector<Dot> graphics_dots(const Page& page);

// Every dot of the page: its characters and its bit images.
std::vector<Dot> page_dots(const Page& page);

// The diameter of a pin's dot with its spread of ink, in inches.
inline constexpr double dot_diameter = 0.0135;

// How far a line's dots reach below its top pin row: nine pins and the double strike below
// them, in inches.
inline constexpr double line_depth = 10.0 / 72;

}  // namespace cassette::preview
