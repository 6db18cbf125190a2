// Draws one page of the model with cairo as the form of stock it was printed on.
#pragma once

#include <cairo.h>

#include "preview/layout/stock_layout.h"
#include "preview/printer/page_model.h"

namespace cassette::preview {

// The length of a page in inches.
double page_height(const Page& page);

// Draws the page in a context whose user units are inches, with the form.s top left corner at
// the origin; previous is the page before it, if any. paper_top is where the form starts on
// the continuous paper, in inches, so that the tractor holes run on from form to form.
void draw_stock(cairo_t* cairo, const Page& page, const Page* previous,
                const StockSettings& settings, double paper_top);

}  // namespace cassette::preview
