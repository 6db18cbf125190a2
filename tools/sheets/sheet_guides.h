// Where each label of a sheet lies, and the guides drawn over a sheet to line up the printer:
// each label's edge and the template's markup (margins, lines, circles), as gLabels shows them.
#pragma once

#include <cairo.h>

#include <cstddef>

#include "output/shapes.h"
#include "sheets/label_templates.h"

namespace cassette::sheets {

// The whole label, in inches from the page's top left corner.
output::Rect label_rect(const LabelTemplate& sheet, std::size_t label);

// The label less its markup margin: the part that takes print.
output::Rect printable_area(const LabelTemplate& sheet, std::size_t label);

// Adds the label's edge, its corners rounded, to the path.
void label_outline(cairo_t* cairo, const LabelTemplate& sheet, std::size_t label);

// Paints the whole page white.
void white_page(cairo_t* cairo, const LabelTemplate& sheet);

// Every label's edge and markup as thin grey lines, shifted by (offset_x, offset_y) inches.
void draw_guides(cairo_t* cairo, const LabelTemplate& sheet, double offset_x, double offset_y);

}  // namespace cassette::sheets
