#include <cairo-pdf.h>

#include <string>
#include <utility>

#include "output/cairo_handles.h"
#include "output/page_writers.h"
#include "output/pdf_joiner.h"

namespace cassette::output {
namespace {

// The pages are drawn in runs, each on a cairo surface of its own that holds the run's pages
// and fonts only, and joined into one document as each run ends.
class PdfWriter : public PageWriter {
 public:
  PdfWriter(ByteSink& sink, std::string creator, const RunLimits& limits)
      : sink_(sink), creator_(std::move(creator)), run_meter_(limits) {}

  void add_page(OutputPage&& page) override {
    sink_.check();  // no use drawing on once the disk is full
    const double width = page.width * points_per_inch;
    const double height = page.height * points_per_inch;
    if (surface_ && run_meter_.ends_before(page, run_.text.size())) {
      end_run();
    }
    if (!surface_) {
      // Made with the first page, so that a drawing of no pages writes nothing at all.
      if (!joiner_) {
        joiner_ = std::make_unique<PdfJoiner>(sink_);
      }
      surface_ = pdf_run_surface(run_, width, height, creator_);
      cairo_.reset(cairo_create(surface_.get()));
    }
    cairo_pdf_surface_set_size(surface_.get(), width, height);
    cairo_save(cairo_.get());
    cairo_scale(cairo_.get(), points_per_inch, points_per_inch);
    page.draw(cairo_.get());
    cairo_restore(cairo_.get());
    cairo_show_page(cairo_.get());
    check(cairo_status(cairo_.get()));
    run_meter_.add(page);
  }

  void finish() override {
    if (surface_) {
      end_run();
    }
    if (joiner_) {
      joiner_->finish();
      sink_.check();
    }
  }

 private:
  void end_run() {
    finish_surface(surface_.get(), cairo_.get(), run_);
    cairo_.reset();
    surface_.reset();
    joiner_->add_document(run_.text);
    run_.text.clear();
    run_meter_.restart();
  }

  ByteSink& sink_;
  std::string creator_;
  RunMeter run_meter_;
  std::unique_ptr<PdfJoiner> joiner_;
  StringSink run_;  // the document of the run in progress
  Surface surface_;
  Context cairo_;
};

}  // namespace

std::unique_ptr<PageWriter> pdf_writer(ByteSink& sink, std::string creator,
                                       const RunLimits& limits) {
  return std::make_unique<PdfWriter>(sink, std::move(creator), limits);
}

}  // namespace cassette::output
