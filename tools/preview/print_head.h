// Where the pins strike: the dots that the characters and bit images of a page leave on the
// paper, with the print modes applied as the head applies them.
#pragma once

#include <vector>

#include "preview/page_model.h"

namespace cassette::preview {

// The centre of one dot, in inches from the first print position and the top of the form.
struct Dot {
  double x = 0;
  double y = 0;
};

std::vector<Dot> page_dots(const Page& page);

}  // namespace cassette::preview
