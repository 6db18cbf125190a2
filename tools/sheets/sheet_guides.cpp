/*
 * Turns a template's label positions into rectangles and cairo paths, all in inches. The label's
 * rectangle is the base for its outline, markup and printable area. The margin guide and the
 * printable area share one limited margin, so the guide marks where print ends. Drawing the guides
 * gathers the paths of all labels and strokes them once.
 */
#include "sheets/sheet_guides.h"

#include <algorithm>
#include <numbers>

namespace cassette::sheets {
namespace {

constexpr double guide_width = 0.004;  // a hairline on any printer
constexpr double guide_grey = 0.6;

// The margin as it is kept: never more than a quarter of the label's shorter side.
double kept_margin(const LabelTemplate& sheet) {
  // A 4 by 1 inch label with a 0.5 margin keeps 0.25, leaving 3.5 by 0.5 for print.
  return std::min(sheet.markup_margin, std::min(sheet.label_width, sheet.label_height) / 4);
}

void markup_path(cairo_t* cairo, const LabelTemplate& sheet, std::size_t label) {
  const output::Rect edge = label_rect(sheet, label);
  if (sheet.markup_margin > 0) {
    const double margin = kept_margin(sheet);
    // The radius shrinks with the inset so both curves share a centre; a margin wider than the
    // radius gives square corners.
    output::rounded_rectangle(cairo, output::inset(edge, margin),
                              std::max(0.0, sheet.corner_radius - margin));
  }
  for (const MarkupLine& line : sheet.markup.lines) {
    cairo_move_to(cairo, edge.x + line.x1, edge.y + line.y1);
    cairo_line_to(cairo, edge.x + line.x2, edge.y + line.y2);
  }
  for (const MarkupCircle& circle : sheet.markup.circles) {
    // Without a new sub-path, cairo_arc would draw a line from the current point to the circle's
    // start.
    cairo_new_sub_path(cairo);
    cairo_arc(cairo, edge.x + circle.x, edge.y + circle.y, circle.radius, 0, 2 * std::numbers::pi);
  }
  for (const MarkupRect& markup : sheet.markup.rectangles) {
    output::rounded_rectangle(
        cairo,
        {edge.x + markup.rect.x, edge.y + markup.rect.y, markup.rect.width, markup.rect.height},
        markup.radius);
  }
}

}  // namespace

output::Rect label_rect(const LabelTemplate& sheet, std::size_t label) {
  // The index is not checked: label must be below sheet.labels.size().
  const LabelPosition& position = sheet.labels[label];
  return {position.x, position.y, sheet.label_width, sheet.label_height};
}

output::Rect printable_area(const LabelTemplate& sheet, std::size_t label) {
  return output::inset(label_rect(sheet, label), kept_margin(sheet));
}

void label_outline(cairo_t* cairo, const LabelTemplate& sheet, std::size_t label) {
  output::rounded_rectangle(cairo, label_rect(sheet, label), sheet.corner_radius);
}

void white_page(cairo_t* cairo, const LabelTemplate& sheet) {
  cairo_save(cairo);
  cairo_set_source_rgb(cairo, 1, 1, 1);
  cairo_rectangle(cairo, 0, 0, sheet.page_width, sheet.page_height);
  cairo_fill(cairo);
  cairo_restore(cairo);
}

void draw_guides(cairo_t* cairo, const LabelTemplate& sheet, double offset_x, double offset_y) {
  cairo_save(cairo);
  cairo_translate(cairo, offset_x, offset_y);
  for (std::size_t label = 0; label < sheet.labels.size(); ++label) {
    label_outline(cairo, sheet, label);
    markup_path(cairo, sheet, label);
  }
  cairo_set_source_rgb(cairo, guide_grey, guide_grey, guide_grey);
  cairo_set_line_width(cairo, guide_width);
  // Stroking also empties the path, which cairo_restore would not do.
  cairo_stroke(cairo);
  cairo_restore(cairo);
}

}  // namespace cassette::sheets
