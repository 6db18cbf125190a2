#include "preview/page_model.h"

namespace cassette::preview {

int character_width(const Style& style) {
  // Pica is 10 characters an inch, condensed 16.5; expanded doubles either.
  const int width =
      style.pitch == Pitch::pica ? kHorizontalUnitsPerInch / 10 : kHorizontalUnitsPerInch * 2 / 33;
  return style.expanded ? 2 * width : width;
}

}  // namespace cassette::preview
