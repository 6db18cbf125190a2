/*
 * Sizes the strip without drawing: the widest page by the summed heights.
 */
#include <algorithm>

#include "output/page_writers.h"

namespace cassette::output {

void StripMeasure::add_page(OutputPage&& page) {
  size_.width = std::max(size_.width, page.width);
  size_.height += page.height;
  ++pages_;
}

}  // namespace cassette::output
