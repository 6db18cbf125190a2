// A page of the drawing, whatever it shows: its size and how to draw it. Pages are made one at
// a time as the stream is read, and each owns what it draws.
#pragma once

#include <cairo.h>

#include <cstddef>
#include <functional>

namespace cassette::output {

struct OutputPage {
  double width = 0;  // inches
  double height = 0;
  // Draws the page in a context whose units are inches, its top left corner at the origin.
  std::function<void(cairo_t*)> draw;
  // The characters and dot columns it draws: what a vector surface has to hold for it.
  std::size_t marks = 0;
};

// Draws the page with its top left corner at (0, top), nothing of it outside its bounds.
inline void draw_in_strip(cairo_t* cairo, const OutputPage& page, double top) {
  cairo_save(cairo);
  cairo_translate(cairo, 0, top);
  cairo_rectangle(cairo, 0, 0, page.width, page.height);
  cairo_clip(cairo);
  page.draw(cairo);
  cairo_restore(cairo);
}

// Takes the pages in order; the end of the drawing is said by the writer's own finish.
class PageWriter {
 public:
  virtual ~PageWriter() = default;
  virtual void add_page(OutputPage&& page) = 0;
  virtual void finish() = 0;
};

}  // namespace cassette::output
