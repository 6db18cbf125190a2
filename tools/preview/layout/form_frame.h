// The frame of a form: the area the printer lays the form out in, whatever is printed in it,
// so that every form of a batch is placed alike.
#pragma once

#include "output/shapes.h"
#include "preview/printer/page_model.h"

namespace cassette::preview {

// The label program's form: eleven lines of 1/6 inch.
inline constexpr int label_form_length = 11 * vertical_units_per_inch / 6;

// Inches from the first print position at the top of the form. A form of the label program's
// length is a label: its frame is the label's layout, 35 columns of pica (the longest name) from
// column 0 across, and from the top of the name line to the bottom of the last bottom line
// down. Any other form is a page of its own: its frame is the 8-inch print line across and the
// whole form down.
output::Rect form_frame(const Page& form);

}  // namespace cassette::preview
