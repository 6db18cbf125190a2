/*
 * Draws calibration sheets for real and made-up label templates and examines where their texts
 * fall. Boxes stands in for the text layer and notes a rectangle for each text, while the drawing
 * itself goes to a recording surface that nobody looks at. texts_of joins the two, and its boxes
 * come back in drawing order, which the ruler test relies on for its indices.
 */
#include "preview/layout/calibration_sheet.h"

#include <gtest/gtest.h>

#include <vector>

#include "output/cairo_handles.h"
#include "output/text_layer.h"

namespace cassette::preview::testing {
namespace {

// Every text drawn, as its box on the page in inches.
class Boxes : public output::TextLayer {
 public:
  void add(const output::PlacedText& text) override {
    boxes.push_back(
        {text.x, text.top, text.advance * static_cast<double>(text.text.size()), text.height});
  }
  std::vector<output::Rect> boxes;
};

// The comparisons are strict, so boxes that merely share an edge do not overlap.
bool overlap(const output::Rect& a, const output::Rect& b) {
  return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

std::vector<output::Rect> texts_of(const sheets::LabelTemplate& sheet,
                                   const SheetPrinting& printing) {
  Boxes layer;
  // With no extents given the recording surface is unbounded, so one surface serves all page
  // sizes.
  const output::Surface surface(cairo_recording_surface_create(CAIRO_CONTENT_COLOR, nullptr));
  {
    const output::Context cairo(cairo_create(surface.get()));
    output::attach_text_layer(cairo.get(), &layer);
    draw_calibration_sheet(cairo.get(), sheet, printing);
  }
  return layer.boxes;
}

TEST(CalibrationSheet, NoTwoTextsOverlapOnAnyTemplate) {
  const sheets::TemplateCatalogue catalogue =
      sheets::read_templates({"/usr/share/libglabels-3.0/templates"});
  ASSERT_GT(catalogue.templates.size(), 100u);
  for (const sheets::LabelTemplate& sheet : catalogue.templates) {
    for (const SheetPrinting& printing : {SheetPrinting{}, SheetPrinting{0, -0.3, 0.2}}) {
      const std::vector<output::Rect> boxes = texts_of(sheet, printing);
      // A number for every label, at least; the rulers' numbers where they have room.
      EXPECT_GE(boxes.size(), sheet.labels.size()) << sheet.name();
      for (std::size_t i = 0; i < boxes.size(); ++i) {
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
          ASSERT_FALSE(overlap(boxes[i], boxes[j])) << sheet.name() << ": texts " << i << ", " << j;
        }
      }
    }
  }
}

TEST(CalibrationSheet, TheRulersNumberTheInchesAndTheCentimetres) {
  sheets::LabelTemplate sheet;
  sheet.page_width = 4;
  sheet.page_height = 2;
  sheet.label_width = 1;
  sheet.label_height = 1;
  sheet.labels = {{2, 0.75}};
  // A page 2 inches high is 50.8 mm, hence five marks down the left. Index 0 is the label's
  // number, 1 to 4 are the inches and 5 is "10mm"; each ruler number stands 0.02 inch beyond its
  // mark, so "1in" starts at 1.02.
  const std::vector<output::Rect> boxes = texts_of(sheet, {});
  // The label's number, "1in" to "4in" along the top and "10mm" to "50mm" down the left.
  ASSERT_EQ(boxes.size(), 1u + 4 + 5);
  EXPECT_NEAR(boxes[1].x, 1.02, 1e-9);
  EXPECT_NEAR(boxes[5].y, 10 / 25.4 + 0.02, 1e-9);
}

}  // namespace
}  // namespace cassette::preview::testing
