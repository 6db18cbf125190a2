/*
 * Paints one form from the back forwards: carrier or plain paper, the label or the perforation,
 * the tractor strips, and the ink last. The geometry comes from lay_out_stock, and everything is
 * clipped to the form, so that forms drawn one under another do not spill over. Ink crossing the
 * bottom edge is split between two calls: each form draws its own part and then the tail of the
 * page before it.
 */
#include "preview/layout/stock_drawing.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "preview/layout/ink_drawing.h"

namespace cassette::preview {
namespace {

struct Colour {
  double red;
  double green;
  double blue;
};

constexpr Colour paper_colour{1, 1, 1};
constexpr Colour carrier_colour{0.93, 0.91, 0.85};  // the backing the labels are stuck on
constexpr Colour label_edge_colour{0.62, 0.62, 0.62};
constexpr Colour perforation_colour{0.72, 0.72, 0.72};
constexpr Colour platen_colour{0.35, 0.35, 0.35};  // seen through the tractor holes

constexpr double hairline = 0.008;
constexpr double label_corner_radius = 1.0 / 16;

void set_colour(cairo_t* cairo, const Colour& colour) {
  cairo_set_source_rgb(cairo, colour.red, colour.green, colour.blue);
}

void fill_rectangle(cairo_t* cairo, const output::Rect& rect, const Colour& colour) {
  set_colour(cairo, colour);
  cairo_rectangle(cairo, rect.x, rect.y, rect.width, rect.height);
  cairo_fill(cairo);
}

void dashed_line(cairo_t* cairo, double x0, double y0, double x1, double y1) {
  constexpr double dashes[] = {0.06, 0.04};
  // A dash pattern stays set in the context, so without the save and restore it would carry over
  // into later strokes.
  cairo_save(cairo);
  set_colour(cairo, perforation_colour);
  cairo_set_line_width(cairo, hairline);
  cairo_set_dash(cairo, dashes, 2, 0);
  cairo_move_to(cairo, x0, y0);
  cairo_line_to(cairo, x1, y1);
  cairo_stroke(cairo);
  cairo_restore(cairo);
}

void draw_label(cairo_t* cairo, const output::Rect& label) {
  output::rounded_rectangle(cairo, label, label_corner_radius);
  set_colour(cairo, paper_colour);
  // Keeps the path, which the stroke below needs for the edge.
  cairo_fill_preserve(cairo);
  set_colour(cairo, label_edge_colour);
  cairo_set_line_width(cairo, hairline);
  cairo_stroke(cairo);
}

void draw_tractor_strips(cairo_t* cairo, const StockLayout& layout, double paper_top) {
  const double radius = tractor_hole_diameter / 2;
  // The holes keep their pitch along the whole paper, whatever the form length.
  const double first = tractor_hole_pitch / 2 - std::fmod(paper_top, tractor_hole_pitch);
  set_colour(cairo, platen_colour);
  for (const double x : {layout.strip_width / 2, layout.width - layout.strip_width / 2}) {
    // With paper_top at 1.75, first is 0.25 - 0.25 = 0, so one hole sits on the top edge. The
    // bound goes a radius past the bottom, so that a hole cut by the edge shows its upper part
    // here and the rest on the next form.
    for (double y = first - tractor_hole_pitch; y < layout.height + radius;
         y += tractor_hole_pitch) {
      // Without a new sub-path, cairo_arc would join each circle to the one before it with a
      // straight line.
      cairo_new_sub_path(cairo);
      cairo_arc(cairo, x, y, radius, 0, 2 * std::numbers::pi);
    }
  }
  cairo_fill(cairo);
  dashed_line(cairo, layout.strip_width, 0, layout.strip_width, layout.height);
  dashed_line(cairo, layout.width - layout.strip_width, 0, layout.width - layout.strip_width,
              layout.height);
}

}  // namespace

double page_height(const Page& page) {
  return inches_down(page.length);
}

void draw_stock(cairo_t* cairo, const Page& page, const Page* previous,
                const StockSettings& settings, double paper_top) {
  const StockLayout layout = lay_out_stock(settings, page_height(page));
  cairo_save(cairo);
  cairo_rectangle(cairo, 0, 0, layout.width, layout.height);
  cairo_clip(cairo);
  fill_rectangle(cairo, {0, 0, layout.width, layout.height},
                 layout.label ? carrier_colour : paper_colour);
  if (layout.label) {
    draw_label(cairo, *layout.label);
  } else {
    dashed_line(cairo, 0, 0, layout.width, 0);  // the perforation between forms
  }
  draw_tractor_strips(cairo, layout, paper_top);
  cairo_translate(cairo, layout.origin_x, layout.origin_y);
  // The limits are the form's top and bottom edges seen from the print position: for a form 2
  // inches high with origin_y 0.175 they are -0.175 and 1.825.
  draw_ink(cairo, page, -layout.origin_y, layout.height - layout.origin_y);
  // The top of form may lie below the form.s edge: the end of the form before it then
  // shows at the top of this form.
  if (previous != nullptr && layout.origin_y > 0) {
    // In the same example, with a previous page also 2 inches long, its last 0.175 inch, from
    // 1.825 to 2, lands between -0.175 and 0, the gap above this page's top of form.
    const double previous_height = page_height(*previous);
    cairo_translate(cairo, 0, -previous_height);
    draw_ink(cairo, *previous, previous_height - layout.origin_y, previous_height);
  }
  cairo_restore(cairo);
}

}  // namespace cassette::preview
