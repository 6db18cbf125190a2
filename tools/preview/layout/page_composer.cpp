/*
 * Gathers forms into pages for the writer, in one of two ways: a page for each drawn form on
 * continuous stock, or a sheet once its labels are filled. Each page goes to the writer as its
 * size, a drawing function and a weight counted from the marks of its forms. The drawing functions
 * hold shared pages and copies of the settings, so they do not depend on the composer's later
 * state.
 */
#include "preview/layout/page_composer.h"

#include <utility>
#include <vector>

#include "preview/layout/stock_drawing.h"

namespace cassette::preview {
namespace {

class StockComposer : public PageComposer {
 public:
  StockComposer(const StockSettings& settings, output::PageWriter& writer)
      : settings_(settings), writer_(writer) {}

  void add_form(Page&& form, bool drawn) override {
    auto page = std::make_shared<const Page>(std::move(form));
    const double height = page_height(*page);
    if (drawn) {
      const StockLayout layout = lay_out_stock(settings_, height);
      // The end of the form before may show at the top of this one.
      const std::size_t weight = page->marks() + (previous_ ? previous_->marks() : 0);
      writer_.add_page(
          {layout.width, layout.height,
           [page, previous = previous_, settings = settings_, top = paper_top_](cairo_t* cairo) {
             draw_stock(cairo, *page, previous.get(), settings, top);
           },
           weight});
    }
    // Forms that are not drawn still move the paper on and become the previous form, so a later
    // page gets the same position and overlap whichever forms were skipped.
    paper_top_ += height;
    previous_ = std::move(page);
  }

  void finish() override {}

 private:
  StockSettings settings_;
  output::PageWriter& writer_;
  std::shared_ptr<const Page> previous_;
  double paper_top_ = 0;
};

class LabelSheetComposer : public PageComposer {
 public:
  LabelSheetComposer(const sheets::LabelTemplate& sheet, const SheetPrinting& printing,
                     output::PageWriter& writer)
      : sheet_(sheet), printing_(printing), writer_(writer), first_(printing.first_label) {}

  void add_form(Page&& form, bool drawn) override {
    // A skipped form uses up no label.
    if (!drawn) {
      return;
    }
    weight_ += form.marks();
    forms_.push_back(std::make_shared<const Page>(std::move(form)));
    // With 30 labels and a first label of 28, two forms fill the first sheet and the next sheet
    // takes 30. The first label must be below the label count for this to match.
    if (first_ + forms_.size() == sheet_.labels.size()) {
      finish();
    }
  }

  // Also to be called after the last form, to write a partly filled sheet; with no forms waiting
  // it adds no page.
  void finish() override {
    if (forms_.empty()) {
      return;
    }
    writer_.add_page(
        {sheet_.page_width, sheet_.page_height,
         [&sheet = sheet_, printing = printing_, first = first_, forms = std::move(forms_)](
             cairo_t* cairo) { draw_label_sheet(cairo, sheet, printing, first, forms); },
         weight_});
    forms_.clear();
    weight_ = 0;
    first_ = 0;
  }

 private:
  const sheets::LabelTemplate& sheet_;
  SheetPrinting printing_;
  output::PageWriter& writer_;
  std::size_t first_;
  std::vector<std::shared_ptr<const Page>> forms_;
  std::size_t weight_ = 0;
};

}  // namespace

std::unique_ptr<PageComposer> stock_composer(const StockSettings& settings,
                                             output::PageWriter& writer) {
  return std::make_unique<StockComposer>(settings, writer);
}

std::unique_ptr<PageComposer> label_sheet_composer(const sheets::LabelTemplate& sheet,
                                                   const SheetPrinting& printing,
                                                   output::PageWriter& writer) {
  return std::make_unique<LabelSheetComposer>(sheet, printing, writer);
}

}  // namespace cassette::preview
