// A JPEG made for the tests with libjpeg: four quarters of plain colours.
#pragma once

// jpeglib.h takes the declarations of FILE and size_t as given.
#include <cstdio>
// clang-format off
#include <jpeglib.h>
// clang-format on

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace cassette::card::testing {

// Red and dark blue above, gold and green below.
inline constexpr std::array<std::array<int, 3>, 4> quarters = {
    {{220, 40, 60}, {30, 40, 110}, {220, 180, 60}, {30, 180, 60}}};

inline std::string quarters_jpeg(int width, int height) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* bytes = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &bytes, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 95, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3);
  while (info.next_scanline < info.image_height) {
    for (int x = 0; x < width; ++x) {
      const auto& colour =
          quarters[(info.next_scanline < info.image_height / 2 ? 0 : 2) + (x < width / 2 ? 0 : 1)];
      std::copy(colour.begin(), colour.end(), row.begin() + 3 * x);
    }
    JSAMPROW line = row.data();
    jpeg_write_scanlines(&info, &line, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::string jpeg(reinterpret_cast<const char*>(bytes), size);
  std::free(bytes);
  return jpeg;
}

}  // namespace cassette::card::testing
