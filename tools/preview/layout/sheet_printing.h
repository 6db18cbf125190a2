// Forms printed on a sheet of labels: each form placed on its label by its frame, scaled down
// if it must be to fit inside the label less its margin and centred there, with nothing of the
// pin-feed stock around it.
#pragma once

#include <cairo.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "output/shapes.h"
#include "preview/printer/page_model.h"
#include "sheets/label_templates.h"

namespace cassette::preview {

struct SheetPrinting {
  std::size_t first_label = 0;  // on the first sheet, counted from 0
  double offset_x = 0;          // inches, added to every position
  double offset_y = 0;
  bool outlines = false;  // thin guides along each label's edge and markup
};

// The scale and the position of the first print position that fit a frame in the area:
// centred, scaled down keeping its aspect only when it does not fit, never enlarged.
struct Placement {
  double scale = 1;
  double origin_x = 0;
  double origin_y = 0;
};
Placement place_frame(const output::Rect& frame, const output::Rect& area);

// Draws one sheet in a context whose units are inches: forms[i] on label first + i.
void draw_label_sheet(cairo_t* cairo, const sheets::LabelTemplate& sheet,
                      const SheetPrinting& printing, std::size_t first,
                      const std::vector<std::shared_ptr<const Page>>& forms);

}  // namespace cassette::preview
