/*
 * Sizes pages stacked in one strip: the widest width, the summed heights, the page count.
 */
#include <algorithm>

#include "preview/page_writers.h"

namespace cassette::preview {

void StripMeasure::add_page(OutputPage&& page) {
  size_.width = std::max(size_.width, page.width);
  size_.height += page.height;
  ++pages_;
}

}  // namespace cassette::preview
