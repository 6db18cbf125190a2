/*
 * Scales each form's print into its label and draws a whole sheet in page inches, or draws a
 * numbered test sheet with rulers. For a sheet of forms, printable_area gives the room inside a
 * label, place_form turns it and the form's ink box into a scale and an origin, and
 * draw_label_sheet draws the ink through that transform, clipped to the label. The printing offset
 * moves labels and outlines but not the white page. Nothing is kept between calls.
 */
#include "preview/layout/label_sheet.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "preview/layout/dot_matrix_face.h"
#include "preview/layout/ink_drawing.h"

namespace cassette::preview {
namespace {

constexpr double guide_width = 0.004;  // a hairline on any printer
constexpr double guide_grey = 0.6;
constexpr double ruler_tick = 0.006;
constexpr double millimetre = 1 / 25.4;

// Adds the label's rounded rectangle to the current path and leaves the caller to stroke it or
// clip to it. The radius is held to half the shorter side so that opposite corners cannot overlap.
// Angles run clockwise because y points down, and cairo joins the four arcs with the straight
// edges.
void label_path(cairo_t* cairo, const sheets::LabelTemplate& sheet, double x, double y) {
  const double w = sheet.label_width;
  const double h = sheet.label_height;
  const double r = std::min(sheet.corner_radius, std::min(w, h) / 2);
  const double pi = std::numbers::pi;
  // Without a new subpath, cairo would draw a line from the last current point to the first arc.
  cairo_new_sub_path(cairo);
  cairo_arc(cairo, x + w - r, y + r, r, -pi / 2, 0);
  cairo_arc(cairo, x + w - r, y + h - r, r, 0, pi / 2);
  cairo_arc(cairo, x + r, y + h - r, r, pi / 2, pi);
  cairo_arc(cairo, x + r, y + r, r, pi, 3 * pi / 2);
  cairo_close_path(cairo);
}

void draw_outlines(cairo_t* cairo, const sheets::LabelTemplate& sheet,
                   const SheetPrinting& printing) {
  cairo_save(cairo);
  // The offset is added here by hand, so this must run before the context is translated by it.
  for (const sheets::LabelPosition& label : sheet.labels) {
    label_path(cairo, sheet, label.x + printing.offset_x, label.y + printing.offset_y);
  }
  cairo_set_source_rgb(cairo, guide_grey, guide_grey, guide_grey);
  cairo_set_line_width(cairo, guide_width);
  cairo_stroke(cairo);
  cairo_restore(cairo);
}

void white_page(cairo_t* cairo, const sheets::LabelTemplate& sheet) {
  cairo_set_source_rgb(cairo, 1, 1, 1);
  cairo_rectangle(cairo, 0, 0, sheet.page_width, sheet.page_height);
  cairo_fill(cairo);
}

// Text in the dot-matrix font at pica, its cell's top left corner at (x, y).
void dot_text(cairo_t* cairo, double x, double y, const std::string& text) {
  cairo_save(cairo);
  use_exact_glyph_metrics(cairo);
  cairo_set_font_face(cairo, dot_matrix_face({}));
  cairo_set_font_size(cairo, 1);
  cairo_set_source_rgb(cairo, 0, 0, 0);
  cairo_move_to(cairo, x, y);
  cairo_show_text(cairo, text.c_str());
  cairo_restore(cairo);
}

// Ticks every step from 0 to length along one edge, a longer one every `long_every`, numbered.
void ruler(cairo_t* cairo, bool across, double length, double step, int long_every, double unit,
           const char* unit_name) {
  const int count = static_cast<int>(length / step);
  for (int tick = 0; tick <= count; ++tick) {
    const double at = tick * step;
    // With a step of 1/8 and long_every 8, tick 8 is long, tick 4 middling and the rest short.
    // long_every must be at least 2, or the inner remainder divides by zero.
    const double size = tick % long_every == 0 ? 0.2 : (tick % (long_every / 2) == 0 ? 0.12 : 0.06);
    if (across) {
      cairo_move_to(cairo, at, 0);
      cairo_line_to(cairo, at, size);
    } else {
      cairo_move_to(cairo, 0, at);
      cairo_line_to(cairo, size, at);
    }
    if (tick % long_every == 0 && tick > 0) {
      // Rounded, as the division may land just under a whole number, which the cast alone would
      // cut to the one below.
      const std::string number = std::to_string(static_cast<int>(std::lround(at / unit)));
      if (across) {
        dot_text(cairo, at + 0.02, 0.22, number);
      } else {
        dot_text(cairo, 0.22, at + 0.02, number + unit_name);
      }
    }
  }
  // One stroke draws all the ticks: cairo's save and restore leave the path alone, so it outlasts
  // the numbers drawn in between.
  cairo_set_source_rgb(cairo, 0, 0, 0);
  cairo_set_line_width(cairo, ruler_tick);
  cairo_stroke(cairo);
}

}  // namespace

LabelArea printable_area(const sheets::LabelTemplate& sheet, std::size_t label) {
  const sheets::LabelPosition& position = sheet.labels[label];
  // The margin takes at most a quarter of the shorter side, so at least half of each side remains:
  // a 3.5 by 1 label with a markup margin of 0.4 gets 0.25, leaving 3 by 0.5.
  const double margin =
      std::min(sheet.markup_margin, std::min(sheet.label_width, sheet.label_height) / 4);
  return {position.x + margin, position.y + margin, sheet.label_width - 2 * margin,
          sheet.label_height - 2 * margin};
}

Placement place_form(const Page& form, const LabelArea& area) {
  const InkBox box = ink_box(form);
  if (box.empty()) {
    return {1, area.x, area.y};
  }
  const double width = box.right - box.left;
  const double height = box.bottom - box.top;
  // Print is only ever shrunk, by one factor both ways. Ink from 0.5 to 4.5 across an area 3 wide
  // gives 0.75 if the height allows; the origin then lies 0.375 left of the area, which puts the
  // ink's left edge on the area's.
  const double scale = std::min({1.0, area.width / width, area.height / height});
  return {scale, area.x + (area.width - width * scale) / 2 - box.left * scale,
          area.y + (area.height - height * scale) / 2 - box.top * scale};
}

void draw_label_sheet(cairo_t* cairo, const sheets::LabelTemplate& sheet,
                      const SheetPrinting& printing, std::size_t first,
                      const std::vector<std::shared_ptr<const Page>>& forms) {
  cairo_save(cairo);
  white_page(cairo, sheet);
  if (printing.outlines) {
    draw_outlines(cairo, sheet, printing);
  }
  cairo_translate(cairo, printing.offset_x, printing.offset_y);
  // Forms past the sheet's last label are not drawn.
  for (std::size_t i = 0; i < forms.size() && first + i < sheet.labels.size(); ++i) {
    const std::size_t label = first + i;
    const Placement placement = place_form(*forms[i], printable_area(sheet, label));
    // A clip can only shrink, so each label needs its own save and restore.
    cairo_save(cairo);
    // Nothing of one label's print reaches its neighbours.
    label_path(cairo, sheet, sheet.labels[label].x, sheet.labels[label].y);
    cairo_clip(cairo);
    cairo_translate(cairo, placement.origin_x, placement.origin_y);
    cairo_scale(cairo, placement.scale, placement.scale);
    // The limits are in the form's own inches, hence the division by the scale.
    draw_ink(cairo, *forms[i], -sheet.page_height / placement.scale,
             sheet.page_height / placement.scale);
    cairo_restore(cairo);
  }
  cairo_restore(cairo);
}

void draw_calibration_sheet(cairo_t* cairo, const sheets::LabelTemplate& sheet,
                            const SheetPrinting& printing) {
  cairo_save(cairo);
  white_page(cairo, sheet);
  draw_outlines(cairo, sheet, printing);
  for (std::size_t label = 0; label < sheet.labels.size(); ++label) {
    const LabelArea area = printable_area(sheet, label);
    dot_text(cairo, area.x + printing.offset_x + 0.05, area.y + printing.offset_y + 0.05,
             std::to_string(label + 1));
  }
  // The rulers are not shifted: the distance from a ruler's mark to where the outline landed
  // is the offset to give.
  ruler(cairo, true, sheet.page_width, 1.0 / 8, 8, 1, "in");
  ruler(cairo, false, sheet.page_height, millimetre, 10, millimetre, "mm");
  cairo_restore(cairo);
}

}  // namespace cassette::preview
