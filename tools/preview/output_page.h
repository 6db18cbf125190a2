// A page of the drawing, whatever it shows: its size and how to draw it. Pages are made one at
// a time as the stream is read, and each owns what it draws.
#pragma once

#include <cairo.h>

#include <functional>

namespace cassette::preview {

struct OutputPage {
  double width = 0;  // inches
  double height = 0;
  // Draws the page in a context whose units are inches, its top left corner at the origin.
  std::function<void(cairo_t*)> draw;
};

// Takes the pages in order; the end of the drawing is said by the writer's own finish.
class PageWriter {
 public:
  virtual ~PageWriter() = default;
  virtual void add_page(OutputPage&& page) = 0;
  virtual void finish() = 0;
};

}  // namespace cassette::preview
