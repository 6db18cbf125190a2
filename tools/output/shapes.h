// The shapes the tools draw with: rectangles in inches, and the same with rounded corners.
#pragma once

#include <cairo.h>

namespace cassette::output {

struct Rect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  double right() const { return x + width; }
  double bottom() const { return y + height; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// The rectangle less margin on every side.
Rect inset(const Rect& rect, double margin);

// Adds the rectangle to the path as a closed sub-path, its corners rounded by radius (at most
// half its shorter side).
void rounded_rectangle(cairo_t* cairo, const Rect& rect, double radius);

}  // namespace cassette::output
