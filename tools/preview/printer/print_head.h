// Where the pins strike: the dots that the characters and bit images of a page leave on the
// paper, with the print modes applied as the head applies them.
#pragma once

#include <cstddef>
#include <functional>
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

// A row of dots that one pin struck side by side, each overlapping the next: drawn as one
// stroke of a dot's width from the centre of the first dot to the centre of the last (the same
// point for a dot on its own).
struct Stroke {
  double left = 0;  // inches, as a Dot's
  double right = 0;
  double y = 0;
};

// Hands each dot of the page's characters to take.
void for_each_character_dot(const Page& page, const std::function<void(const Dot&)>& take);

// Hands each stroke of a bit-image pass to take, pin by pin, so that dense graphics cost a few
// strokes for each pass of the head rather than one for each dot.
void for_each_stroke(const BitImagePass& pass, const std::function<void(const Stroke&)>& take);

// The strokes a page's bit images take to draw.
std::size_t graphics_strokes(const Page& page);

// The diameter of a pin's dot with its spread of ink, in inches.
inline constexpr double dot_diameter = 0.0135;

// How far a line's dots reach below its top pin row: nine pins and the double strike below
// them, in inches.
inline constexpr double line_depth = 10.0 / 72;

// The band of its line that a character's dots reach, in inches down from the line's top: the
// whole line, or for a super- or subscript the upper or the lower part of it that its rows
// take at half the pitch (with the underline, down to the ninth pin).
struct Band {
  double top = 0;
  double depth = 0;
};
Band character_band(const Style& style);

}  // namespace cassette::preview
