// A sheet to measure the printer by: every label's guides and number, and rulers along the top
// and the left edge of the page in inches and millimetres.
#pragma once

#include <cairo.h>

#include "preview/layout/sheet_printing.h"
#include "sheets/label_templates.h"

namespace cassette::preview {

// Draws the sheet in a context whose units are inches. The labels move by the printing's
// offset, the rulers do not, so that the distance from a ruler's mark to where a label's edge
// landed is the offset to give; no two of its texts overlap.
void draw_calibration_sheet(cairo_t* cairo, const sheets::LabelTemplate& sheet,
                            const SheetPrinting& printing);

}  // namespace cassette::preview
