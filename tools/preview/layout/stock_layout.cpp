#include "preview/layout/stock_layout.h"

#include <algorithm>

namespace cassette::preview {
namespace {

constexpr double strip_width = 0.5;
constexpr double carrier_margin = 1.0 / 16;  // between a tractor strip and the label
// The stock is lined up so that the first print position sits this far inside the label's
// top left corner.
constexpr double label_inset = 0.05;
// Plain paper: the 8-inch print line centred on the 8.5 inches between the strips.
constexpr double plain_width = 9.5;
constexpr double plain_margin = 0.25;

}  // namespace

StockLayout lay_out_stock(const StockSettings& settings, double form_length) {
  StockLayout layout;
  layout.height = form_length;
  layout.strip_width = strip_width;
  if (settings.kind == StockKind::plain) {
    layout.width = plain_width;
    layout.origin_x = strip_width + plain_margin;
    return layout;
  }
  // One label to a form, centred on it.
  const double label_height = std::min(settings.label.height, form_length);
  const output::Rect label{strip_width + carrier_margin, (form_length - label_height) / 2,
                           settings.label.width, label_height};
  layout.width = label.width + 2 * (strip_width + carrier_margin);
  layout.origin_x = label.x + label_inset;
  layout.origin_y = label.y + label_inset;
  layout.label = label;
  return layout;
}

}  // namespace cassette::preview
