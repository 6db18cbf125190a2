/*
 * Tests the placing of a form's ink on a label and the area that a sheet template leaves for it.
 * An ink edge lands on the sheet at origin + edge * scale, which is how the placement tests turn a
 * Placement back into positions. The area they pass in is a fixed one, while the last test gets
 * its area from a template.
 */
#include "preview/layout/label_sheet.h"

#include <gtest/gtest.h>

#include "preview/layout/ink_drawing.h"

namespace cassette::preview::testing {
namespace {

const LabelArea area{1, 2, 3, 1.5};

Page page_with(std::string text, Pitch pitch) {
  return Page{vertical_units_per_inch, {TextRun{0, 0, std::move(text), Style{.pitch = pitch}}}, {}};
}

TEST(LabelSheet, APrintThatFitsKeepsItsSizeAndIsCentred) {
  const Page form = page_with("MIXTAPE", Pitch::pica);
  const InkBox box = ink_box(form);
  const Placement placement = place_form(form, area);
  EXPECT_DOUBLE_EQ(placement.scale, 1);
  EXPECT_NEAR(placement.origin_x + box.left - area.x,
              area.x + area.width - (placement.origin_x + box.right), 1e-12);
  EXPECT_NEAR(placement.origin_y + box.top - area.y,
              area.y + area.height - (placement.origin_y + box.bottom), 1e-12);
}

TEST(LabelSheet, APrintTooWideIsScaledDownToFitKeepingItsAspect) {
  const Page form = page_with(std::string(60, 'W'), Pitch::pica);  // 6 inches
  const InkBox box = ink_box(form);
  const Placement placement = place_form(form, area);
  // The ink is wider than the 3 inch area, so the width sets the scale, and the height has room to
  // spare.
  EXPECT_NEAR((box.right - box.left) * placement.scale, area.width, 1e-12);
  EXPECT_NEAR(placement.origin_x + box.left * placement.scale, area.x, 1e-12);
  EXPECT_GT(placement.origin_y + box.top * placement.scale, area.y);
}

TEST(LabelSheet, TheMarkupMarginIsKeptFree) {
  sheets::LabelTemplate sheet;
  sheet.label_width = 3;
  sheet.label_height = 1;
  sheet.markup_margin = 0.125;
  sheet.labels = {{0.5, 0.25}};
  const LabelArea inside = printable_area(sheet, 0);
  // 0.5 + 0.125 = 0.625, and the margin comes off both sides: 3 - 2 * 0.125 = 2.75.
  EXPECT_DOUBLE_EQ(inside.x, 0.625);
  EXPECT_DOUBLE_EQ(inside.y, 0.375);
  EXPECT_DOUBLE_EQ(inside.width, 2.75);
  EXPECT_DOUBLE_EQ(inside.height, 0.75);
}

}  // namespace
}  // namespace cassette::preview::testing
