// Marks a PNG image with its resolution, so that viewers and printers show it at true size.
#pragma once

#include <vector>

namespace cassette::preview {

// Puts a pHYs chunk right after the PNG's header chunk; png must be a whole PNG file without
// one, as cairo writes it.
void set_png_resolution(std::vector<unsigned char>& png, int dots_per_inch);

}  // namespace cassette::preview
