/*
 * Computes an inset rectangle and traces a rounded one as a cairo path, which the caller then
 * fills or strokes.
 */
#include "output/shapes.h"

#include <algorithm>
#include <numbers>

namespace cassette::output {

Rect inset(const Rect& rect, double margin) {
  return {rect.x + margin, rect.y + margin, rect.width - 2 * margin, rect.height - 2 * margin};
}

void rounded_rectangle(cairo_t* cairo, const Rect& rect, double radius) {
  // A 2 by 1 rectangle with radius 3 gets 0.5, so opposite arcs meet but never cross.
  const double r = std::clamp(radius, 0.0, std::min(rect.width, rect.height) / 2);
  constexpr double quarter = std::numbers::pi / 2;
  // Without this, cairo_arc would draw a line from the current point to the first corner.
  cairo_new_sub_path(cairo);
  cairo_arc(cairo, rect.right() - r, rect.y + r, r, -quarter, 0);
  cairo_arc(cairo, rect.right() - r, rect.bottom() - r, r, 0, quarter);
  cairo_arc(cairo, rect.x + r, rect.bottom() - r, r, quarter, 2 * quarter);
  cairo_arc(cairo, rect.x + r, rect.y + r, r, 2 * quarter, 3 * quarter);
  cairo_close_path(cairo);
}

}  // namespace cassette::output
