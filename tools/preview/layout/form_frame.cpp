#include "preview/layout/form_frame.h"

#include "preview/printer/print_head.h"

namespace cassette::preview {
namespace {

constexpr double label_frame_width = 35.0 / 10;
// The name and the six label lines at 1/12 inch, then the side, the side text, the line that
// sets the modes, the empty line and the first bottom line at 1/6 inch: the top of the second
// bottom line.
constexpr int last_line_top = 7 * vertical_units_per_inch / 12 + 5 * vertical_units_per_inch / 6;

}  // namespace

output::Rect form_frame(const Page& form) {
  if (form.length == label_form_length) {
    return {0, 0, label_frame_width, inches_down(last_line_top) + line_depth};
  }
  return {0, 0, inches_across(line_length), inches_down(form.length)};
}

}  // namespace cassette::preview
