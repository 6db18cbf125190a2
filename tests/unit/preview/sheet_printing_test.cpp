#include "preview/layout/sheet_printing.h"

#include <gtest/gtest.h>

#include "label_stream.h"
#include "preview/layout/form_frame.h"
#include "preview/printer/interpreter.h"
#include "preview/printer/print_head.h"
#include "sheets/sheet_guides.h"

namespace cassette::preview::testing {
namespace {

const output::Rect area{1, 2, 3, 1.5};

TEST(SheetPrinting, AFrameIsCentredInTheAreaScaledDownOnlyWhenItDoesNotFit) {
  struct Case {
    output::Rect frame;
    double scale;
  };
  for (const Case& c : {Case{{0, 0, 2, 1}, 1}, Case{{0, 0, 6, 1}, 0.5}, Case{{0, 0, 2, 3}, 0.5},
                        Case{{0.5, 0.25, 1, 1}, 1}}) {
    const Placement placement = place_frame(c.frame, area);
    EXPECT_DOUBLE_EQ(placement.scale, c.scale);
    const double left = placement.origin_x + c.frame.x * c.scale;
    const double top = placement.origin_y + c.frame.y * c.scale;
    EXPECT_NEAR(left - area.x, area.right() - (left + c.frame.width * c.scale), 1e-12);
    EXPECT_NEAR(top - area.y, area.bottom() - (top + c.frame.height * c.scale), 1e-12);
  }
}

// Where the ink of a form lies, in inches from its first print position.
output::Rect ink_of(const Page& page) {
  std::vector<Dot> dots;
  for_each_character_dot(page, [&dots](const Dot& dot) { dots.push_back(dot); });
  double left = dots.at(0).x, top = dots[0].y, right = dots[0].x, bottom = dots[0].y;
  for (const Dot& dot : dots) {
    left = std::min(left, dot.x);
    top = std::min(top, dot.y);
    right = std::max(right, dot.x);
    bottom = std::max(bottom, dot.y);
  }
  const double radius = dot_diameter / 2;
  return {left - radius, top - radius, right - left + dot_diameter, bottom - top + dot_diameter};
}

TEST(SheetPrinting, ALabelsFrameIsItsLayoutWhateverItsTexts) {
  // The widest texts the label program prints, in every line, and the MIXTAPE label.
  const Text name(35, 'W');
  const Text line(58, 'W');
  const Text bottom(59, 'W');
  const Page full =
      interpret(label_stream(name, {line, line, line, line, line, line}, "W", {bottom, bottom}, 1))
          .pages.at(0);
  const Page mixtape = interpret(mixtape_stream(1)).pages.at(0);
  const output::Rect frame = form_frame(full);
  EXPECT_EQ(frame, form_frame(mixtape));
  EXPECT_DOUBLE_EQ(frame.width, 3.5);
  const output::Rect ink = ink_of(full);
  // The top of the name line and the bottom of the last line are the frame's edges.
  EXPECT_DOUBLE_EQ(frame.y, inches_down(full.runs.front().y));
  EXPECT_NEAR(frame.bottom(), inches_down(full.runs.back().y) + line_depth, 1e-12);
  EXPECT_GE(ink.y, frame.y);
  EXPECT_LE(ink.bottom(), frame.bottom());
  // The name's 35 columns of pica are the frame's width; the condensed lines are centred on it.
  EXPECT_GE(ink.x, frame.x - dot_diameter / 2);
  EXPECT_NEAR((ink.x + ink.right()) / 2, frame.x + frame.width / 2, 0.05);
}

TEST(SheetPrinting, AnyOtherFormIsFramedByThePrintLineAndItsLength) {
  const Page page{2 * vertical_units_per_inch, {TextRun{0, 0, "X", {}}}, {}};
  EXPECT_EQ(form_frame(page), (output::Rect{0, 0, 8, 2}));
}

TEST(SheetPrinting, TheMarkupMarginIsKeptFree) {
  sheets::LabelTemplate sheet;
  sheet.label_width = 3;
  sheet.label_height = 1;
  sheet.markup_margin = 0.125;
  sheet.labels = {{0.5, 0.25}};
  EXPECT_EQ(sheets::printable_area(sheet, 0), (output::Rect{0.625, 0.375, 2.75, 0.75}));
}

}  // namespace
}  // namespace cassette::preview::testing
