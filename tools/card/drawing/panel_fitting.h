// The lines of a panel set as large as they fit in its box, down to a smallest size: the
// cassette name larger than the rest, a list of titles in two columns when that lets it be
// larger, each title's time in a column of its own at the right, and titles wrapped onto
// further lines where the content asks for it. Lengths are in points, in the panel's own frame
// (along the spine for a turned one).
#pragma once

#include <optional>
#include <vector>

#include "card/content/card_content.h"
#include "card/drawing/text_face.h"

namespace cassette::card {

// A line, or a part of a wrapped title, or a title's time, where it is set.
struct PlacedLine {
  CardLine line;
  double size = 0;
  double x = 0;  // the top left corner of the line
  double y = 0;
  double width = 0;
};

struct FittingRules {
  double largest = 12;  // of the plain lines; the name is larger
  double smallest = 5;
  bool columns = false;  // a list may go in two columns
  bool wrap = false;     // a title too wide for its column goes on over more lines
};

struct PanelFit {
  std::vector<PlacedLine> lines;  // empty when it does not fit
  double size = 0;
  double overflow = 0;  // points beyond the box at the smallest size, when it does not fit
  bool fits() const { return overflow <= 0; }
};

// Places the lines in a box of width by height points.
PanelFit fit_panel(const TextFace& face, const std::vector<CardLine>& lines, double width,
                   double height, const FittingRules& rules);

}  // namespace cassette::card
