#include <cairo-pdf.h>

#include "preview/cairo_handles.h"
#include "preview/page_writers.h"

namespace cassette::preview {
namespace {

class PdfWriter : public PageWriter {
 public:
  explicit PdfWriter(ByteSink& sink) : sink_(sink) {}

  void add_page(OutputPage&& page) override {
    sink_.check();  // no use drawing on once the disk is full
    const double width = page.width * points_per_inch;
    const double height = page.height * points_per_inch;
    if (!surface_) {
      // Made with the first page, so that a drawing of no pages writes nothing at all.
      surface_.reset(cairo_pdf_surface_create_for_stream(write_to_sink, &sink_, width, height));
      cairo_pdf_surface_set_metadata(surface_.get(), CAIRO_PDF_METADATA_CREATOR,
                                     "cassette-label-preview");
      cairo_.reset(cairo_create(surface_.get()));
    }
    cairo_pdf_surface_set_size(surface_.get(), width, height);
    cairo_save(cairo_.get());
    cairo_scale(cairo_.get(), points_per_inch, points_per_inch);
    page.draw(cairo_.get());
    cairo_restore(cairo_.get());
    cairo_show_page(cairo_.get());
    check(cairo_status(cairo_.get()));
  }

  void finish() override {
    if (surface_) {
      finish_surface(surface_.get(), cairo_.get(), sink_);
    }
  }

 private:
  ByteSink& sink_;
  Surface surface_;
  Context cairo_;
};

}  // namespace

std::unique_ptr<PageWriter> pdf_writer(ByteSink& sink) {
  return std::make_unique<PdfWriter>(sink);
}

}  // namespace cassette::preview
