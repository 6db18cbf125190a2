// A picture read for drawing: PNG through cairo, JPEG through libjpeg-turbo. A JPEG keeps its
// own bytes beside its pixels, for a PDF to hold as they are, at the picture's own resolution.
#pragma once

#include <string>

#include "output/cairo_handles.h"

namespace cassette::output {

struct Picture {
  Surface surface;  // opaque: a transparent picture stands on white
  int width = 0;    // pixels
  int height = 0;
};

// Throws ToolError naming the origin when the bytes are no PNG or JPEG that can be read, or a
// picture too large to draw.
Picture read_picture(std::string bytes, const std::string& origin);

}  // namespace cassette::output
