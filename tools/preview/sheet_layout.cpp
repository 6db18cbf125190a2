#include "preview/sheet_layout.h"

#include <algorithm>

namespace cassette::preview {
namespace {

constexpr double kStripWidth = 0.5;
constexpr double kCarrierMargin = 1.0 / 16;  // between a tractor strip and the label
// The stock is lined up so that the first print position sits this far inside the label's
// top left corner.
constexpr double kLabelInset = 0.05;
// Plain paper: the 8-inch print line centred on the 8.5 inches between the strips.
constexpr double kPlainWidth = 9.5;
constexpr double kPlainMargin = 0.25;

}  // namespace

SheetLayout lay_out_sheet(const SheetSettings& settings, double form_length) {
  SheetLayout layout;
  layout.height = form_length;
  layout.strip_width = kStripWidth;
  if (settings.stock == Stock::plain) {
    layout.width = kPlainWidth;
    layout.origin_x = kStripWidth + kPlainMargin;
    return layout;
  }
  // One label to a form, centred on it.
  const double label_height = std::min(settings.label.height, form_length);
  const Rect label{kStripWidth + kCarrierMargin, (form_length - label_height) / 2,
                   settings.label.width, label_height};
  layout.width = label.width + 2 * (kStripWidth + kCarrierMargin);
  layout.origin_x = label.x + kLabelInset;
  layout.origin_y = label.y + kLabelInset;
  layout.label = label;
  return layout;
}

}  // namespace cassette::preview
