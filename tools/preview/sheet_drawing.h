// Draws one page of the model with cairo as the sheet of stock it was printed on.
#pragma once

#include <cairo.h>

#include "preview/page_model.h"
#include "preview/sheet_layout.h"

namespace cassette::preview {

// The length of a page in inches.
double page_height(const Page& page);

// Draws the page in a context whose user units are inches, with the sheet's top left corner at
// the origin; previous is the page before it, if any. paper_top is where the sheet starts on
// the continuous paper, in inches, so that the tractor holes run on from sheet to sheet.
void draw_sheet(cairo_t* cairo, const Page& page, const Page* previous,
                const SheetSettings& settings, double paper_top);

}  // namespace cassette::preview
