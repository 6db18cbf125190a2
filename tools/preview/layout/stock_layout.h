// The paper a page is printed on, as the preview shows it: one form of pin-feed stock with
// its tractor strips, either cassette labels on a carrier or plain continuous paper.
#pragma once

#include <optional>

#include "output/shapes.h"

namespace cassette::preview {

enum class StockKind { labels, plain };

// Inches.
struct LabelSize {
  double width = 0;
  double height = 0;
};

// Wide enough for the 59 condensed characters of the label's longest line, tall enough for its
// eleven lines, with a little room around them.
inline constexpr LabelSize cassette_label{3.7, 1.75};

struct StockSettings {
  StockKind kind = StockKind::labels;
  LabelSize label = cassette_label;
};

struct StockLayout {
  double width = 0;
  double height = 0;  // one form
  // The first print position (column 1 at the top of form).
  double origin_x = 0;
  double origin_y = 0;
  double strip_width = 0;             // of each tractor strip, with its holes
  std::optional<output::Rect> label;  // inches, from the top left corner of the form
};

inline constexpr double tractor_hole_pitch = 0.5;
inline constexpr double tractor_hole_diameter = 5.0 / 32;

StockLayout lay_out_stock(const StockSettings& settings, double form_length);

}  // namespace cassette::preview
