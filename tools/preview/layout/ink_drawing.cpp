#include "preview/layout/ink_drawing.h"

#include <algorithm>

#include "output/text_layer.h"
#include "preview/layout/dot_matrix_face.h"
#include "preview/printer/print_head.h"

namespace cassette::preview {
namespace {

constexpr double ink_red = 0.12;  // a black ribbon
constexpr double ink_green = 0.12;
constexpr double ink_blue = 0.14;
constexpr double line_depth = 10.0 / 72;  // a line's dots, from its top pin row

double inches_down(int units) {
  return static_cast<double>(units) / vertical_units_per_inch;
}

}  // namespace

InkBox ink_box(const Page& page) {
  const std::vector<Dot> dots = page_dots(page);
  if (dots.empty()) {
    return {};
  }
  const double radius = dot_diameter / 2;
  InkBox box{dots[0].x, dots[0].y, dots[0].x, dots[0].y};
  for (const Dot& dot : dots) {
    box = {std::min(box.left, dot.x), std::min(box.top, dot.y), std::max(box.right, dot.x),
           std::max(box.bottom, dot.y)};
  }
  return {box.left - radius, box.top - radius, box.right + radius, box.bottom + radius};
}

void draw_ink(cairo_t* cairo, const Page& page, double top, double bottom) {
  cairo_save(cairo);
  cairo_set_source_rgb(cairo, ink_red, ink_green, ink_blue);
  use_exact_glyph_metrics(cairo);
  cairo_set_font_size(cairo, 1);
  const Style* face_style = nullptr;
  for (const TextRun& run : page.runs) {
    const double y = inches_down(run.y);
    if (y + line_depth < top || y > bottom) {
      continue;
    }
    if (face_style == nullptr || !(*face_style == run.style)) {
      cairo_set_font_face(cairo, dot_matrix_face(run.style));
      face_style = &run.style;
    }
    const double x = static_cast<double>(run.x) / horizontal_units_per_inch;
    cairo_move_to(cairo, x, y);
    cairo_show_text(cairo, run.text.c_str());
    output::note_text(cairo, x, y,
                      static_cast<double>(character_width(run.style)) / horizontal_units_per_inch,
                      line_depth, run.text);
  }
  const double radius = dot_diameter / 2;
  for (const Dot& dot : graphics_dots(page)) {
    if (dot.y >= top - radius && dot.y <= bottom + radius) {
      cairo_move_to(cairo, dot.x, dot.y);
      cairo_close_path(cairo);
    }
  }
  cairo_set_line_width(cairo, dot_diameter);
  cairo_set_line_cap(cairo, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cairo);
  cairo_restore(cairo);
}

}  // namespace cassette::preview
