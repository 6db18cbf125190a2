#include "output/picture.h"

// jpeglib.h takes the declarations of FILE and size_t as given.
#include <cstdio>
// clang-format off
#include <jpeglib.h>
// clang-format on

#include <csetjmp>
#include <cstdint>
#include <cstring>

#include "output/tool_error.h"

namespace cassette::output {
namespace {

// More than any cover is drawn with: a picture's header that says more is refused before its
// pixels are made.
constexpr std::uint64_t largest_side = 16384;
constexpr std::uint64_t most_pixels = 1 << 26;

constexpr unsigned char png_signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool is_png(const std::string& bytes) {
  return bytes.size() >= sizeof png_signature &&
         std::memcmp(bytes.data(), png_signature, sizeof png_signature) == 0;
}

bool is_jpeg(const std::string& bytes) {
  return bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
         static_cast<unsigned char>(bytes[1]) == 0xD8 &&
         static_cast<unsigned char>(bytes[2]) == 0xFF;
}

bool drawable(std::uint64_t width, std::uint64_t height) {
  return width > 0 && height > 0 && width <= largest_side && height <= largest_side &&
         width * height <= most_pixels;
}

std::uint32_t big_endian(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  }
  return value;
}

struct PngReading {
  const std::string& bytes;
  std::size_t at = 0;
};

cairo_status_t read_png_bytes(void* closure, unsigned char* data, unsigned int length) {
  auto& reading = *static_cast<PngReading*>(closure);
  if (reading.bytes.size() - reading.at < length) {
    return CAIRO_STATUS_READ_ERROR;
  }
  std::memcpy(data, reading.bytes.data() + reading.at, length);
  reading.at += length;
  return CAIRO_STATUS_SUCCESS;
}

// The picture on white, without the transparency that a PDF would keep as a second image.
Surface opaque(Surface surface) {
  if (cairo_image_surface_get_format(surface.get()) == CAIRO_FORMAT_RGB24) {
    return surface;
  }
  Surface flat(cairo_image_surface_create(CAIRO_FORMAT_RGB24,
                                          cairo_image_surface_get_width(surface.get()),
                                          cairo_image_surface_get_height(surface.get())));
  Context cairo(cairo_create(flat.get()));
  cairo_set_source_rgb(cairo.get(), 1, 1, 1);
  cairo_paint(cairo.get());
  cairo_set_source_surface(cairo.get(), surface.get(), 0, 0);
  cairo_paint(cairo.get());
  check(cairo_status(cairo.get()));
  return flat;
}

// The size is in the header chunk, which a PNG starts with.
Surface png_surface(const std::string& bytes, std::string& problem) {
  if (bytes.size() < 24 || !drawable(big_endian(bytes, 16), big_endian(bytes, 20))) {
    problem = bytes.size() < 24 ? "the PNG ends early" : "too large a picture";
    return nullptr;
  }
  PngReading reading{bytes};
  Surface surface(cairo_image_surface_create_from_png_stream(read_png_bytes, &reading));
  if (const cairo_status_t status = cairo_surface_status(surface.get())) {
    problem = status == CAIRO_STATUS_NO_MEMORY ? "out of memory" : "not a PNG that can be read";
    return nullptr;
  }
  return opaque(std::move(surface));
}

struct JpegErrors {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void jpeg_failed(j_common_ptr info) {
  auto* errors = reinterpret_cast<JpegErrors*>(info->err);
  (*info->err->format_message)(info, errors->message);
  std::longjmp(errors->jump, 1);
}

// A warning is no failure, and the tool's standard error is for its own lines.
void jpeg_quiet(j_common_ptr) {}

// Adobe's CMYK JPEGs hold the inks inverted, others as they are.
void cmyk_row(const unsigned char* cmyk, int width, bool inverted, unsigned char* bgrx) {
  for (int x = 0; x < width; ++x, cmyk += 4, bgrx += 4) {
    const int black = inverted ? cmyk[3] : 255 - cmyk[3];
    for (int i = 0; i < 3; ++i) {
      const int ink = inverted ? cmyk[2 - i] : 255 - cmyk[2 - i];
      bgrx[i] = static_cast<unsigned char>(ink * black / 255);
    }
    bgrx[3] = 0xFF;
  }
}

// Decodes into a new image surface, or gives null and the problem. libjpeg leaves a failure by
// a long jump back here: nothing between it and its landing owns anything that it would skip.
cairo_surface_t* decode_jpeg(const std::string& bytes, bool& cmyk, std::string& problem) {
  jpeg_decompress_struct info{};
  JpegErrors errors{};
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = jpeg_failed;
  errors.manager.output_message = jpeg_quiet;
  cairo_surface_t* volatile surface = nullptr;
  unsigned char* volatile row = nullptr;
  if (setjmp(errors.jump) != 0) {
    jpeg_destroy_decompress(&info);
    cairo_surface_destroy(surface);
    delete[] row;
    problem = errors.message;
    return nullptr;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  jpeg_read_header(&info, TRUE);
  if (!drawable(info.image_width, info.image_height)) {
    jpeg_destroy_decompress(&info);
    problem = "too large a picture";
    return nullptr;
  }
  cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRX;
  jpeg_start_decompress(&info);
  surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(info.output_width),
                                       static_cast<int>(info.output_height));
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    std::strcpy(errors.message, "out of memory");
    std::longjmp(errors.jump, 1);
  }
  cairo_surface_flush(surface);
  unsigned char* const pixels = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  if (cmyk) {
    row = new unsigned char[static_cast<std::size_t>(info.output_width) * 4];
  }
  while (info.output_scanline < info.output_height) {
    unsigned char* line = pixels + static_cast<std::ptrdiff_t>(info.output_scanline) * stride;
    JSAMPROW target = cmyk ? row : line;
    jpeg_read_scanlines(&info, &target, 1);
    if (cmyk) {
      cmyk_row(row, static_cast<int>(info.output_width), info.saw_Adobe_marker, line);
    }
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  delete[] row;
  cairo_surface_mark_dirty(surface);
  return surface;
}

void release_bytes(void* bytes) {
  delete static_cast<std::string*>(bytes);
}

Surface jpeg_surface(std::string bytes, std::string& problem) {
  bool cmyk = false;
  Surface surface(decode_jpeg(bytes, cmyk, problem));
  // A PDF holds the JPEG itself; CMYK is drawn from its pixels, whose colours are read here.
  if (surface && !cmyk) {
    auto* kept = new std::string(std::move(bytes));
    check(cairo_surface_set_mime_data(surface.get(), CAIRO_MIME_TYPE_JPEG,
                                      reinterpret_cast<const unsigned char*>(kept->data()),
                                      kept->size(), release_bytes, kept));
  }
  return surface;
}

}  // namespace

Picture read_picture(std::string bytes, const std::string& origin) {
  std::string problem = "neither a PNG nor a JPEG picture";
  Surface surface = is_png(bytes)    ? png_surface(bytes, problem)
                    : is_jpeg(bytes) ? jpeg_surface(std::move(bytes), problem)
                                     : nullptr;
  if (!surface) {
    throw ToolError("cannot read the picture " + origin + ": " + problem);
  }
  const int width = cairo_image_surface_get_width(surface.get());
  const int height = cairo_image_surface_get_height(surface.get());
  return {std::move(surface), width, height};
}

}  // namespace cassette::output
