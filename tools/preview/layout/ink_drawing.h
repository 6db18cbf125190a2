// What the printer put on paper: the characters of a form in the dot-matrix font, its bit
// images as dots. The same on pin-feed stock and on sheets of labels.
#pragma once

#include <cairo.h>

#include <string>

#include "preview/printer/page_model.h"

namespace cassette::preview {

// Draws the characters in the style, the left edge of the first one's cell and the top of its
// line at (x, y), in a context whose units are inches, and tells the context's text layer of
// them.
void draw_characters(cairo_t* cairo, double x, double y, const std::string& text,
                     const Style& style);

// Draws the page in a context whose units are inches, with the first print position at the
// origin; only the lines from top to bottom (inches from the origin) are drawn, so that a
// vector file holds nothing that cannot be seen.
void draw_ink(cairo_t* cairo, const Page& page, double top, double bottom);

}  // namespace cassette::preview
