// Pictures read for the card's cover: PNG and JPEG made here, and bytes that are neither or
// that claim more than a cover is.
#include <gtest/gtest.h>

#include <string>

#include "jpeg_fixture.h"
#include "output/picture.h"
#include "output/tool_error.h"

namespace cassette::output {
namespace {

using card::testing::quarters;
using card::testing::quarters_jpeg;

// Cairo may hand over the PNG in several pieces, so each is added to the string behind closure.
cairo_status_t append(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// A PNG of one colour, half transparent.
std::string half_clear_png(int width, int height) {
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  Context cairo(cairo_create(surface.get()));
  // A new ARGB32 surface starts fully clear, so this one paint leaves every pixel blue at alpha
  // 0.5.
  cairo_set_source_rgba(cairo.get(), 0, 0, 1, 0.5);
  cairo_paint(cairo.get());
  std::string png;
  cairo_surface_write_to_png_stream(surface.get(), append, &png);
  return png;
}

// The pixel's red, green and blue.
std::array<int, 3> pixel(const Picture& picture, int x, int y) {
  // Rows lie a stride apart, which can be more than 4 * width. A pixel is a 32-bit word in native
  // order, so on a little-endian machine blue comes first and red third.
  const unsigned char* data = cairo_image_surface_get_data(picture.surface.get()) +
                              y * cairo_image_surface_get_stride(picture.surface.get()) + 4 * x;
  return {data[2], data[1], data[0]};
}

TEST(Picture, AJpegKeepsItsBytesForThePdf) {
  const std::string jpeg = quarters_jpeg(64, 32);
  const Picture picture = read_picture(jpeg, "art.jpg");
  EXPECT_EQ(picture.width, 64);
  EXPECT_EQ(picture.height, 32);
  EXPECT_EQ(cairo_image_surface_get_format(picture.surface.get()), CAIRO_FORMAT_RGB24);
  const unsigned char* kept = nullptr;
  unsigned long length = 0;
  cairo_surface_get_mime_data(picture.surface.get(), CAIRO_MIME_TYPE_JPEG, &kept, &length);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(kept), length), jpeg);
  // In the order of quarters: top left, top right, bottom left, bottom right. The points keep away
  // from the borders at x = 32 and y = 16, where JPEG may blend the colours.
  const int corners[][2] = {{2, 2}, {61, 2}, {2, 29}, {61, 29}};
  for (std::size_t i = 0; i < 4; ++i) {
    const auto colour = pixel(picture, corners[i][0], corners[i][1]);
    for (std::size_t c = 0; c < 3; ++c) {
      // JPEG is lossy even at quality 95, so the colours are only near.
      EXPECT_NEAR(colour[c], quarters[i][c], 8) << i;
    }
  }
}

TEST(Picture, APngStandsOnWhite) {
  const Picture picture = read_picture(half_clear_png(20, 10), "art.png");
  EXPECT_EQ(picture.width, 20);
  EXPECT_EQ(cairo_image_surface_get_format(picture.surface.get()), CAIRO_FORMAT_RGB24);
  const auto colour = pixel(picture, 5, 5);
  // Half of white shows through the blue: red is 255 * 0.5, about 128, while blue stays at 255.
  EXPECT_NEAR(colour[0], 128, 2);
  EXPECT_NEAR(colour[2], 255, 1);
}

TEST(Picture, WhatCannotBeDrawnIsNamedWithItsProblem) {
  const std::string jpeg = quarters_jpeg(16, 16);
  std::string huge_png = half_clear_png(4, 4);
  // Width and height follow the 8-byte signature and the header chunk's length and type, so they
  // start at byte 16. The chunk's checksum is left as it was, so the size has to be refused before
  // a checksum error is reported.
  huge_png.replace(16, 8, std::string("\x00\x01\x00\x00\x00\x01\x00\x00", 8));  // 65536 square
  std::string huge_jpeg = jpeg;
  // The frame header's height and width, after FF C0, its length and its precision.
  const std::size_t frame = huge_jpeg.find("\xFF\xC0");
  // Without this stop, npos + 5 would wrap round to 4 and the wrong bytes would be replaced.
  ASSERT_NE(frame, std::string::npos);
  // Both sides become 0x8000, which is 32768. The explicit length keeps the zero bytes in the
  // string.
  huge_jpeg.replace(frame + 5, 4, std::string("\x80\x00\x80\x00", 4));
  // The cut PNG still has its signature and whole header, 33 bytes, and ends inside the next
  // chunk. The cut JPEG ends before its frame header.
  const std::pair<std::string, const char*> cases[] = {
      {"", "neither a PNG nor a JPEG"},
      {"GIF89a", "neither a PNG nor a JPEG"},
      {half_clear_png(4, 4).substr(0, 40), "not a PNG that can be read"},
      {jpeg.substr(0, 30), "cannot read the picture x:"},
      {huge_png, "too large a picture"},
      {huge_jpeg, "too large a picture"},
  };
  for (const auto& [bytes, message] : cases) {
    try {
      read_picture(bytes, "x");
      ADD_FAILURE() << message;
    } catch (const ToolError& error) {
      EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
      // The problem has to stay on one line, whatever the decoder reported.
      EXPECT_EQ(std::string(error.what()).find('\n'), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace cassette::output
