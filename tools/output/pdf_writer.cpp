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
  PdfWriter(ByteSink& sink, std::string creator, std::size_t pages_per_run)
      : sink_(sink), creator_(std::move(creator)), pages_per_run_(pages_per_run) {}

  void add_page(OutputPage&& page) override {
    sink_.check();  // no use drawing on once the disk is full
    const double width = page.width * points_per_inch;
    const double height = page.height * points_per_inch;
    if (!surface_) {
      // Made with the first page, so that a drawing of no pages writes nothing at all.
      if (!joiner_) {
        joiner_ = std::make_unique<PdfJoiner>(sink_);
      }
      surface_.reset(cairo_pdf_surface_create_for_stream(write_to_sink, &run_, width, height));
      cairo_pdf_surface_set_metadata(surface_.get(), CAIRO_PDF_METADATA_CREATOR, creator_.c_str());
      cairo_.reset(cairo_create(surface_.get()));
    }
    cairo_pdf_surface_set_size(surface_.get(), width, height);
    cairo_save(cairo_.get());
    cairo_scale(cairo_.get(), points_per_inch, points_per_inch);
    page.draw(cairo_.get());
    cairo_restore(cairo_.get());
    cairo_show_page(cairo_.get());
    check(cairo_status(cairo_.get()));
    if (++pages_in_run_ == pages_per_run_ || run_.text.size() >= bytes_per_run) {
      end_run();
    }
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
  // A run also ends once its document is this long, for pages that hold much.
  static constexpr std::size_t bytes_per_run = 1 << 20;

  void end_run() {
    finish_surface(surface_.get(), cairo_.get(), run_);
    cairo_.reset();
    surface_.reset();
    joiner_->add_document(run_.text);
    run_.text.clear();
    pages_in_run_ = 0;
  }

  ByteSink& sink_;
  std::string creator_;
  std::size_t pages_per_run_;
  std::unique_ptr<PdfJoiner> joiner_;
  StringSink run_;  // the document of the run in progress
  std::size_t pages_in_run_ = 0;
  Surface surface_;
  Context cairo_;
};

}  // namespace

std::unique_ptr<PageWriter> pdf_writer(ByteSink& sink, std::string creator,
                                       std::size_t pages_per_run) {
  return std::make_unique<PdfWriter>(sink, std::move(creator), pages_per_run);
}

}  // namespace cassette::output
