/*
 * Builds a 21-byte pHYs chunk by hand and splices it into a PNG held in memory. The start of the
 * image is tested before anything is changed.
 */
#include "preview/png_resolution.h"

#include <zlib.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "preview/preview_error.h"

namespace cassette::preview {
namespace {

constexpr std::size_t signature_length = 8;
// Comes to 33, the offset of the first byte after IHDR. PNG wants IHDR first and pHYs ahead of the
// image data, and this place meets both.
constexpr std::size_t header_chunk_end =
    signature_length + 4 + 4 + 13 + 4;  // length, type, data, CRC
constexpr std::uint8_t per_metre = 1;

void put_big_endian(std::uint32_t value, unsigned char* out) {
  for (int i = 0; i < 4; ++i) {
    out[i] = static_cast<unsigned char>(value >> (24 - 8 * i));
  }
}

}  // namespace

void set_png_resolution(std::vector<unsigned char>& png, int dots_per_inch) {
  constexpr std::string_view header_type = "IHDR";
  // The size is tested first, so that bytes 12 to 15, the chunk type after signature and length,
  // can be read.
  if (png.size() < header_chunk_end ||
      std::string_view(reinterpret_cast<const char*>(png.data()) + 12, 4) != header_type) {
    throw PreviewError("the PNG drawing came out malformed");
  }
  // 300 dots per inch gives 11811.02, rounded to 11811.
  const auto per_metre = static_cast<std::uint32_t>(std::lround(dots_per_inch / 0.0254));
  // Length, type, pixels per metre across and down, the unit, and the CRC of type and data.
  std::array<unsigned char, 4 + 4 + 9 + 4> chunk{};
  put_big_endian(9, chunk.data());
  chunk[4] = 'p';
  chunk[5] = 'H';
  chunk[6] = 'Y';
  chunk[7] = 's';
  put_big_endian(per_metre, chunk.data() + 8);
  put_big_endian(per_metre, chunk.data() + 12);
  chunk[16] = per_metre;
  // The CRC leaves out the length field, so it starts at byte 4.
  put_big_endian(static_cast<std::uint32_t>(crc32(0, chunk.data() + 4, 4 + 9)), chunk.data() + 17);
  png.insert(png.begin() + header_chunk_end, chunk.begin(), chunk.end());
}

}  // namespace cassette::preview
