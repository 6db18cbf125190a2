#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "output/cairo_handles.h"
#include "output/page_writers.h"
#include "output/tool_error.h"

namespace cassette::output {
namespace {

// A band holds about a mebipixel, and at most this many rows: a narrow strip draws each of
// its pages fewer times.
constexpr int max_band_rows = 256;
constexpr int band_pixels = 1 << 20;

void write_png_data(png_structp png, png_bytep data, png_size_t length) {
  auto* sink = static_cast<ByteSink*>(png_get_io_ptr(png));
  if (!sink->write({data, length})) {
    png_error(png, "write");
  }
}

void flush_png(png_structp) {}

// libpng's own words go nowhere: its failures become the tool's one line (a failed write is
// the sink's, told by check_png), and it has nothing to warn of in what it is given.
[[noreturn]] void on_png_error(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}

void on_png_warning(png_structp, png_const_charp) {}

// libpng reports an error by jumping back to the call that set it up: every call into it goes
// through here, with nothing on the stack that needs destroying.
template <typename Call>
bool png_call(png_structp png, const Call& call) {
  if (setjmp(png_jmpbuf(png)) != 0) {
    return false;
  }
  call();
  return true;
}

// libpng's structures for writing, destroyed together, also when the writer's making fails.
struct PngStructs {
  PngStructs()
      : png(png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, on_png_error, on_png_warning)),
        info(png == nullptr ? nullptr : png_create_info_struct(png)) {}
  ~PngStructs() { png_destroy_write_struct(&png, &info); }
  PngStructs(const PngStructs&) = delete;
  PngStructs& operator=(const PngStructs&) = delete;

  png_structp png;
  png_infop info;
};

// The strip drawn band by band: each band of rows is drawn from the pages that cross it and
// then encoded, so that only a band and those pages are held.
class PngWriter : public PageWriter {
 public:
  PngWriter(ByteSink& sink, const StripSize& size, int dots_per_inch, std::string_view smaller)
      : sink_(sink), dots_per_inch_(dots_per_inch) {
    const double width = std::ceil(size.width * dots_per_inch);
    const double height = std::ceil(size.height * dots_per_inch);
    if (width > max_png_width || height > PNG_UINT_31_MAX || width * height > max_png_pixels) {
      throw ToolError("the PNG would be " + std::to_string(static_cast<long long>(width)) + " x " +
                      std::to_string(static_cast<long long>(height)) +
                      " pixels, more than can be drawn: " + std::string(smaller));
    }
    width_ = static_cast<int>(width);
    height_ = static_cast<long long>(height);
    band_rows_ = std::clamp(band_pixels / std::max(width_, 1), 1, max_band_rows);
    band_.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max(width_, 1), band_rows_));
    check(cairo_surface_status(band_.get()));
    row_.resize(static_cast<std::size_t>(width_) * 3);
    if (structs_.info == nullptr) {
      throw ToolError("cannot start the PNG: out of memory");
    }
    const auto per_metre = static_cast<png_uint_32>(std::lround(dots_per_inch / 0.0254));
    const auto rows = static_cast<png_uint_32>(height_);
    check_png(png_call(structs_.png, [&] {
      png_set_write_fn(structs_.png, &sink_, write_png_data, flush_png);
      png_set_user_limits(structs_.png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
      // One filter and zlib's fast matching: trying every filter on every row and the
      // thorough matching cost far more than the drawing, for a file a third smaller.
      png_set_filter(structs_.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
      png_set_compression_level(structs_.png, 3);
      png_set_IHDR(structs_.png, structs_.info, static_cast<png_uint_32>(width_), rows, 8,
                   PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                   PNG_FILTER_TYPE_DEFAULT);
      // The resolution, so that viewers and printers show it at true size.
      png_set_pHYs(structs_.png, structs_.info, per_metre, per_metre, PNG_RESOLUTION_METER);
      png_write_info(structs_.png, structs_.info);
    }));
  }

  void add_page(OutputPage&& page) override {
    const double top = received_;
    received_ += page.height;
    window_.push_back({top, std::move(page)});
    // A band is drawn once every page across it has come.
    while (next_row_ < height_ && (next_row_ + band_rows_) <= received_ * dots_per_inch_) {
      draw_band();
    }
  }

  void finish() override {
    while (next_row_ < height_) {
      draw_band();
    }
    check_png(png_call(structs_.png, [&] { png_write_end(structs_.png, nullptr); }));
    sink_.check();
  }

 private:
  struct PlacedPage {
    double top;  // inches down the strip
    OutputPage page;
  };

  void draw_band() {
    const double band_top = static_cast<double>(next_row_) / dots_per_inch_;
    const double band_bottom = static_cast<double>(next_row_ + band_rows_) / dots_per_inch_;
    {
      const Context cairo(cairo_create(band_.get()));
      cairo_set_source_rgb(cairo.get(), 1, 1, 1);
      cairo_paint(cairo.get());
      cairo_scale(cairo.get(), dots_per_inch_, dots_per_inch_);
      cairo_translate(cairo.get(), 0, -band_top);
      for (PlacedPage& placed : window_) {
        if (placed.top < band_bottom && placed.top + placed.page.height > band_top) {
          draw_in_strip(cairo.get(), placed.page, placed.top);
        }
      }
      check(cairo_status(cairo.get()));
    }
    cairo_surface_flush(band_.get());
    encode_band();
    while (!window_.empty() && window_.front().top + window_.front().page.height <=
                                   static_cast<double>(next_row_) / dots_per_inch_) {
      window_.pop_front();
    }
  }

  void encode_band() {
    const unsigned char* pixels = cairo_image_surface_get_data(band_.get());
    const int stride = cairo_image_surface_get_stride(band_.get());
    for (int y = 0; y < band_rows_ && next_row_ < height_; ++y, ++next_row_) {
      const auto* source = reinterpret_cast<const std::uint32_t*>(pixels + y * stride);
      for (int x = 0; x < width_; ++x) {
        row_[3 * x] = static_cast<png_byte>(source[x] >> 16);
        row_[3 * x + 1] = static_cast<png_byte>(source[x] >> 8);
        row_[3 * x + 2] = static_cast<png_byte>(source[x]);
      }
      check_png(png_call(structs_.png, [&] { png_write_row(structs_.png, row_.data()); }));
    }
  }

  void check_png(bool written) const {
    sink_.check();
    if (!written) {
      throw ToolError("cannot encode the PNG");
    }
  }

  ByteSink& sink_;
  int dots_per_inch_;
  int width_ = 0;
  int band_rows_ = 1;
  long long height_ = 0;
  long long next_row_ = 0;
  double received_ = 0;  // inches of pages received
  std::deque<PlacedPage> window_;
  Surface band_;
  std::vector<png_byte> row_;
  PngStructs structs_;
};

}  // namespace

std::unique_ptr<PageWriter> png_writer(ByteSink& sink, const StripSize& size, int dots_per_inch,
                                       std::string_view smaller) {
  return std::make_unique<PngWriter>(sink, size, dots_per_inch, smaller);
}

}  // namespace cassette::output
