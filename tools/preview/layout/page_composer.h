// Turns the forms of the stream into pages of the drawing: each form on its piece of pin-feed
// stock, or the forms side by side on sheets of labels.
#pragma once

#include <memory>

#include "output/output_page.h"
#include "preview/layout/sheet_printing.h"
#include "preview/layout/stock_layout.h"
#include "preview/printer/page_model.h"
#include "sheets/label_templates.h"

namespace cassette::preview {

class PageComposer {
 public:
  virtual ~PageComposer() = default;
  // Every form of the stream in order; only those drawn are on the drawing, but the others
  // still take their length of paper.
  virtual void add_form(Page&& form, bool drawn) = 0;
  virtual void finish() = 0;
};

std::unique_ptr<PageComposer> stock_composer(const StockSettings& settings,
                                             output::PageWriter& writer);

// The sheet must outlive the composer.
std::unique_ptr<PageComposer> label_sheet_composer(const sheets::LabelTemplate& sheet,
                                                   const SheetPrinting& printing,
                                                   output::PageWriter& writer);

}  // namespace cassette::preview
