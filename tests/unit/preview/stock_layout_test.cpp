#include "preview/layout/stock_layout.h"

#include <gtest/gtest.h>

#include "preview/printer/page_model.h"

namespace cassette::preview::testing {
namespace {

constexpr double label_form = 11.0 / 6;  // the label program's 11 lines of 1/6 inch

TEST(StockLayout, OneLabelCentredOnEachForm) {
  const StockLayout layout = lay_out_stock({}, label_form);
  ASSERT_TRUE(layout.label);
  const output::Rect& label = *layout.label;
  EXPECT_DOUBLE_EQ(label.width, cassette_label.width);
  EXPECT_DOUBLE_EQ(label.height, cassette_label.height);
  EXPECT_DOUBLE_EQ(label.y, (label_form - label.height) / 2);
  EXPECT_DOUBLE_EQ(layout.height, label_form);
  // Tractor strips on both sides, clear of the label.
  EXPECT_LE(layout.strip_width, label.x);
  EXPECT_GE(layout.width - layout.strip_width, label.x + label.width);
}

TEST(StockLayout, TheLabelProgramsLinesFitTheDefaultLabel) {
  const StockLayout layout = lay_out_stock({}, label_form);
  const output::Rect& label = *layout.label;
  // The longest line: 59 condensed characters; the name: 35 of pica.
  const double longest = std::max(59 * 2.0 / 33, 35 / 10.0);
  EXPECT_GT(layout.origin_x, label.x);
  EXPECT_LT(layout.origin_x + longest, label.x + label.width);
  // The last line starts 342/216 inch down and holds superscripts, at most 4 pins high.
  EXPECT_GT(layout.origin_y, label.y);
  EXPECT_LT(layout.origin_y + 342.0 / vertical_units_per_inch + 4.0 / 72, label.y + label.height);
}

TEST(StockLayout, ALabelNeverOutgrowsItsForm) {
  const StockLayout layout = lay_out_stock({StockKind::labels, {3.5, 4}}, 2);
  EXPECT_DOUBLE_EQ(layout.label->height, 2);
  EXPECT_DOUBLE_EQ(layout.label->y, 0);
}

TEST(StockLayout, PlainPaperCentresThePrintLine) {
  const StockLayout layout = lay_out_stock({StockKind::plain, cassette_label}, 11);
  EXPECT_FALSE(layout.label);
  EXPECT_DOUBLE_EQ(layout.height, 11);
  EXPECT_DOUBLE_EQ(layout.origin_y, 0);
  EXPECT_DOUBLE_EQ(layout.origin_x - layout.strip_width,
                   layout.width - layout.strip_width - (layout.origin_x + 8));
}

}  // namespace
}  // namespace cassette::preview::testing
