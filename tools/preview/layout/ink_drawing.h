// What the printer put on paper: the characters of a form in the dot-matrix font, its bit
// images as dots. The same on pin-feed stock and on sheets of labels.
#pragma once

#include <cairo.h>

#include "preview/printer/page_model.h"

namespace cassette::preview {

// Inches, from the first print position at the top of the form.
struct InkBox {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
  bool empty() const { return right <= left; }
};

// Where the page's dots lie, each dot's full width included.
InkBox ink_box(const Page& page);

// Draws the page in a context whose units are inches, with the first print position at the
// origin; only the lines from top to bottom (inches from the origin) are drawn, so that a
// vector file holds nothing that cannot be seen.
void draw_ink(cairo_t* cairo, const Page& page, double top, double bottom);

}  // namespace cassette::preview
