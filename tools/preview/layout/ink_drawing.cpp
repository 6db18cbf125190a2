#include "preview/layout/ink_drawing.h"

#include <algorithm>
#include <string>
#include <vector>

#include "output/text_layer.h"
#include "platform/codec/pc_charset.h"
#include "preview/layout/dot_matrix_face.h"
#include "preview/printer/print_head.h"

namespace cassette::preview {
namespace {

constexpr double ink_red = 0.12;  // a black ribbon
constexpr double ink_green = 0.12;
constexpr double ink_blue = 0.14;

void use_ink(cairo_t* cairo) {
  cairo_set_source_rgb(cairo, ink_red, ink_green, ink_blue);
}

}  // namespace

void draw_characters(cairo_t* cairo, double x, double y, const std::string& text,
                     const Style& style) {
  cairo_save(cairo);
  use_ink(cairo);
  show_dot_matrix_text(cairo, x, y, text, style);
  cairo_restore(cairo);
  output::note_text(cairo, x, y, inches_across(character_width(style)), line_depth,
                    pc_to_utf8(text));
}

void draw_ink(cairo_t* cairo, const Page& page, double top, double bottom) {
  // In reading order, top to bottom and left to right, whatever order the head printed them
  // in, so that a file's text reads so too.
  std::vector<const TextRun*> runs;
  runs.reserve(page.runs.size());
  for (const TextRun& run : page.runs) {
    const double y = inches_down(run.y);
    if (y + line_depth >= top && y <= bottom) {
      runs.push_back(&run);
    }
  }
  std::stable_sort(runs.begin(), runs.end(), [](const TextRun* a, const TextRun* b) {
    return a->y != b->y ? a->y < b->y : a->x < b->x;
  });
  for (const TextRun* run : runs) {
    draw_characters(cairo, inches_across(run->x), inches_down(run->y), run->text, run->style);
  }
  cairo_save(cairo);
  use_ink(cairo);
  const double radius = dot_diameter / 2;
  cairo_set_line_width(cairo, dot_diameter);
  cairo_set_line_cap(cairo, CAIRO_LINE_CAP_ROUND);
  // Stroked a pass at a time, so that the path in hand stays small however much the page holds.
  for (const BitImagePass& pass : page.graphics) {
    const double pass_top = inches_down(pass.y);
    if (pass_top + line_depth < top - radius || pass_top > bottom + radius) {
      continue;
    }
    for_each_stroke(pass, [cairo](const Stroke& stroke) {
      cairo_move_to(cairo, stroke.left, stroke.y);
      if (stroke.right > stroke.left) {
        cairo_line_to(cairo, stroke.right, stroke.y);
      } else {
        cairo_close_path(cairo);
      }
    });
    cairo_stroke(cairo);
  }
  cairo_restore(cairo);
}

}  // namespace cassette::preview
