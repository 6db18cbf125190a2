/*
 * Draws the chosen pages with cairo and stores them through an AtomicFile, which is committed as
 * the last step. PDF and SVG output streams into the file while cairo produces it; a PNG is first
 * rendered and encoded in memory. draw_strip serves both PNG and SVG, while write_pdf runs its own
 * loop because each page sets its own size. Both loops carry paper_top along the continuous paper,
 * counting the pages before the first one chosen. Cairo's errors are collected as statuses and
 * turned into PreviewError by check.
 */
#include "preview/preview_writer.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <vector>

#include "preview/atomic_file.h"
#include "preview/png_resolution.h"
#include "preview/preview_error.h"
#include "preview/sheet_drawing.h"

namespace cassette::preview {
namespace {

constexpr double points_per_inch = 72;
constexpr double max_image_side = 32767;      // the most cairo draws on
// The image format used here takes four bytes a pixel.
constexpr double max_image_pixels = 1 << 26;  // 256 MiB of image

// Held by unique_ptr, cairo's objects are released even when a check throws halfway through a
// drawing.
struct SurfaceDeleter {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDeleter {
  void operator()(cairo_t* cairo) const { cairo_destroy(cairo); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

// Cairo hands back the pointer given when the surface was made, so it must be that of an
// AtomicFile. The status returned is how a failed write gets back to cairo.
cairo_status_t write_to_file(void* file, const unsigned char* data, unsigned int length) {
  return static_cast<AtomicFile*>(file)->write({data, length}) ? CAIRO_STATUS_SUCCESS
                                                               : CAIRO_STATUS_WRITE_ERROR;
}

cairo_status_t append_to_buffer(void* buffer, const unsigned char* data, unsigned int length) {
  auto& bytes = *static_cast<std::vector<unsigned char>*>(buffer);
  bytes.insert(bytes.end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

// Cairo objects remember an error and ignore later drawing calls, so a status tested at the end
// still shows what failed earlier.
void check(cairo_status_t status) {
  if (status != CAIRO_STATUS_SUCCESS) {
    throw PreviewError(std::string("cannot draw the preview: ") + cairo_status_to_string(status));
  }
}

// Ends the drawing; a failed write is reported before the drawing error it caused.
void finish(const Surface& surface, const Context& cairo, const AtomicFile* file) {
  check(cairo_status(cairo.get()));
  // Finishing sends out whatever cairo still holds, so the surface can fail here for the first
  // time and its status is looked at afterwards.
  cairo_surface_finish(surface.get());
  if (file != nullptr) {
    file->check();
  }
  check(cairo_surface_status(surface.get()));
}

double height_of(const PreviewRequest& request, std::size_t index) {
  return page_height(request.model.pages[index]);
}

// Where a page starts on the continuous paper.
double paper_top_of(const PreviewRequest& request, std::size_t index) {
  // Pages before the chosen ones count too: for index 2, after pages of 2 and 2.5 inches, the
  // result is 4.5. Index 0 gives 0.
  double top = 0;
  for (std::size_t page = 0; page < index; ++page) {
    top += height_of(request, page);
  }
  return top;
}

// The first chosen page's layout sets the width for the whole drawing.
double sheet_width(const PreviewRequest& request) {
  return lay_out_sheet(request.sheet, height_of(request, request.first)).width;
}

double strip_height(const PreviewRequest& request) {
  double height = 0;
  // last is included, so first equal to last gives the height of one page.
  for (std::size_t page = request.first; page <= request.last; ++page) {
    height += height_of(request, page);
  }
  return height;
}

// The chosen pages one under another, in a context whose units are inches.
void draw_strip(cairo_t* cairo, const PreviewRequest& request) {
  // Two positions run side by side: y from the top of the drawing, paper_top from the start of the
  // paper. Starting at index 2 after two 2-inch pages, they begin at 0 and 4.
  double paper_top = paper_top_of(request, request.first);
  double y = 0;
  for (std::size_t page = request.first; page <= request.last; ++page) {
    cairo_save(cairo);
    cairo_translate(cairo, 0, y);
    draw_sheet(cairo, request.model, page, request.sheet, paper_top);
    cairo_restore(cairo);
    y += height_of(request, page);
    paper_top += height_of(request, page);
  }
}

void write_pdf(AtomicFile& file, const PreviewRequest& request) {
  const double width = sheet_width(request) * points_per_inch;
  const Surface surface(cairo_pdf_surface_create_for_stream(
      write_to_file, &file, width, height_of(request, request.first) * points_per_inch));
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR,
                                 "cassette-label-preview");
  const Context cairo(cairo_create(surface.get()));
  double paper_top = paper_top_of(request, request.first);
  for (std::size_t page = request.first; page <= request.last; ++page) {
    file.check();  // no use drawing on once the disk is full
    const double height = height_of(request, page);
    // The size has to be set before anything is drawn on the page; the one given at creation fits
    // only the first.
    cairo_pdf_surface_set_size(surface.get(), width, height * points_per_inch);
    // Saved and restored for each page, or the scale would multiply, 72 times 72 on the second.
    cairo_save(cairo.get());
    cairo_scale(cairo.get(), points_per_inch, points_per_inch);
    draw_sheet(cairo.get(), request.model, page, request.sheet, paper_top);
    cairo_restore(cairo.get());
    cairo_show_page(cairo.get());
    paper_top += height;
  }
  finish(surface, cairo, &file);
}

void write_svg(AtomicFile& file, const PreviewRequest& request) {
  const Surface surface(cairo_svg_surface_create_for_stream(
      write_to_file, &file, sheet_width(request) * points_per_inch,
      strip_height(request) * points_per_inch));
  // The surface size is given in points, so the document has to be declared in points to keep its
  // true size.
  cairo_svg_surface_set_document_unit(surface.get(), CAIRO_SVG_UNIT_PT);
  const Context cairo(cairo_create(surface.get()));
  cairo_scale(cairo.get(), points_per_inch, points_per_inch);
  draw_strip(cairo.get(), request);
  finish(surface, cairo, &file);
}

std::vector<unsigned char> draw_png(const PreviewRequest& request) {
  // Rounded up so that a part pixel at the edge is kept: 1447.5 becomes 1448.
  const double width = std::ceil(sheet_width(request) * request.dots_per_inch);
  const double height = std::ceil(strip_height(request) * request.dots_per_inch);
  // Both kinds of limit are needed: 20000 by 20000 passes the side limit but makes 400 million
  // pixels. The test is on doubles, before the casts to int below.
  if (width > max_image_side || height > max_image_side || width * height > max_image_pixels) {
    throw PreviewError("the PNG would be " + std::to_string(static_cast<long>(width)) + " x " +
                       std::to_string(static_cast<long>(height)) +
                       " pixels, more than can be drawn: choose fewer pages with --pages, or a "
                       "lower --dpi");
  }
  const Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(width),
                                                   static_cast<int>(height)));
  const Context cairo(cairo_create(surface.get()));
  cairo_scale(cairo.get(), request.dots_per_inch, request.dots_per_inch);
  draw_strip(cairo.get(), request);
  cairo_surface_flush(surface.get());
  std::vector<unsigned char> png;
  // Encoded before the surface is finished, as a finished surface can no longer be read.
  check(cairo_surface_write_to_png_stream(surface.get(), append_to_buffer, &png));
  finish(surface, cairo, nullptr);
  set_png_resolution(png, request.dots_per_inch);
  return png;
}

}  // namespace

std::optional<OutputFormat> output_format_for(std::string_view path) {
  const std::size_t dot = path.rfind('.');
  // A slash after the last dot means the dot belongs to a directory, so "out.d/label" has no
  // extension.
  if (dot == std::string_view::npos || path.find('/', dot) != std::string_view::npos) {
    return std::nullopt;
  }
  std::string extension(path.substr(dot + 1));
  // The lambda takes unsigned char because tolower is undefined for negative values other than
  // EOF, which a plain char may hold.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == "pdf") {
    return OutputFormat::pdf;
  }
  if (extension == "png") {
    return OutputFormat::png;
  }
  if (extension == "svg") {
    return OutputFormat::svg;
  }
  return std::nullopt;
}

void write_preview(const std::string& path, OutputFormat format, const PreviewRequest& request) {
  if (format == OutputFormat::png) {
    // The image is made whole in memory, so nothing is written if it cannot be.
    const std::vector<unsigned char> png = draw_png(request);
    AtomicFile file(path);
    file.write(png);
    file.commit();
    return;
  }
  // Cairo keeps a pointer to this file while it streams; the surfaces live inside write_pdf and
  // write_svg and are gone before the file is committed.
  AtomicFile file(path);
  if (format == OutputFormat::pdf) {
    write_pdf(file, request);
  } else {
    write_svg(file, request);
  }
  // Not reached if drawing threw, so a failed drawing is never committed.
  file.commit();
}

}  // namespace cassette::preview
