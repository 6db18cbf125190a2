// Forms laid out on a sheet of labels: each form's print scaled down, if it must be, to fit
// inside its label and centred there, with nothing of the pin-feed stock around it.
#pragma once

#include <cairo.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "preview/printer/page_model.h"
#include "sheets/label_templates.h"

namespace cassette::preview {

struct SheetPrinting {
  std::size_t first_label = 0;  // on the first sheet, counted from 0
  double offset_x = 0;          // inches, added to every position
  double offset_y = 0;
  bool outlines = false;  // thin guides along each label's edge
};

// The label of the template that a form is printed on: its rectangle less the markup margin.
struct LabelArea {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
};
LabelArea printable_area(const sheets::LabelTemplate& sheet, std::size_t label);

// The scale and the position of the first print position that fit a form's print in the area.
struct Placement {
  double scale = 1;
  double origin_x = 0;
  double origin_y = 0;
};
Placement place_form(const Page& form, const LabelArea& area);

// Draws one sheet in a context whose units are inches: forms[i] on label first + i.
void draw_label_sheet(cairo_t* cairo, const sheets::LabelTemplate& sheet,
                      const SheetPrinting& printing, std::size_t first,
                      const std::vector<std::shared_ptr<const Page>>& forms);

// A sheet to measure the printer by: every label's outline and number, and rulers along the
// top and the left edge in inches and millimetres.
void draw_calibration_sheet(cairo_t* cairo, const sheets::LabelTemplate& sheet,
                            const SheetPrinting& printing);

}  // namespace cassette::preview
