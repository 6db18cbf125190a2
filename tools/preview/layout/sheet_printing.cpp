/*
 * Fits each form's frame to the printable area of its label and draws a run of forms on one sheet.
 * draw_label_sheet paints the sheet first, then the guides, then the forms, taking each one's
 * scale and origin from place_frame. Forms that would run past the last label are left out, so the
 * caller has to split a longer run over sheets.
 */
#include "preview/layout/sheet_printing.h"

#include <algorithm>

#include "preview/layout/form_frame.h"
#include "preview/layout/ink_drawing.h"
#include "sheets/sheet_guides.h"

namespace cassette::preview {

Placement place_frame(const output::Rect& frame, const output::Rect& area) {
  const double scale = std::min({1.0, area.width / frame.width, area.height / frame.height});
  // The result is where the print position goes, not the frame's corner, hence the last term: a
  // frame at x 1, 4 wide, halved into an area at 0, 2 wide, gives -0.5.
  return {scale, area.x + (area.width - frame.width * scale) / 2 - frame.x * scale,
          area.y + (area.height - frame.height * scale) / 2 - frame.y * scale};
}

void draw_label_sheet(cairo_t* cairo, const sheets::LabelTemplate& sheet,
                      const SheetPrinting& printing, std::size_t first,
                      const std::vector<std::shared_ptr<const Page>>& forms) {
  cairo_save(cairo);
  sheets::white_page(cairo, sheet);
  if (printing.outlines) {
    sheets::draw_guides(cairo, sheet, printing.offset_x, printing.offset_y);
  }
  cairo_translate(cairo, printing.offset_x, printing.offset_y);
  for (std::size_t i = 0; i < forms.size() && first + i < sheet.labels.size(); ++i) {
    const std::size_t label = first + i;
    const Placement placement =
        place_frame(form_frame(*forms[i]), sheets::printable_area(sheet, label));
    cairo_save(cairo);
    // Nothing of one label's print reaches its neighbours.
    sheets::label_outline(cairo, sheet, label);
    cairo_clip(cairo);
    cairo_translate(cairo, placement.origin_x, placement.origin_y);
    cairo_scale(cairo, placement.scale, placement.scale);
    // Divided by the scale, these limits come to one sheet height each way on the paper; the
    // label's clip does the real cutting.
    draw_ink(cairo, *forms[i], -sheet.page_height / placement.scale,
             sheet.page_height / placement.scale);
    cairo_restore(cairo);
  }
  cairo_restore(cairo);
}

}  // namespace cassette::preview
