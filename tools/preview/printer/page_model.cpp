/*
 * Gives the character advance that placing and drawing text both rely on, and totals what a page
 * holds.
 */
#include "preview/printer/page_model.h"

namespace cassette::preview {

// Both divisions are exact: pica gives 792 units and condensed 480, or 1584 and 960 expanded.
int character_width(const Style& style) {
  // Pica is 10 characters an inch, condensed 16.5; expanded doubles either.
  const int width = style.pitch == Pitch::pica ? horizontal_units_per_inch / 10
                                               : horizontal_units_per_inch * 2 / 33;
  return style.expanded ? 2 * width : width;
}

// Blanks inside a run and columns without pins count too.
std::size_t Page::marks() const {
  std::size_t count = 0;
  for (const BitImagePass& pass : graphics) {
    count += pass.columns.size();
  }
  for (const TextRun& run : runs) {
    count += run.text.size();
  }
  return count;
}

}  // namespace cassette::preview
