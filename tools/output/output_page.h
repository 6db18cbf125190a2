// A page of the drawing, whatever it shows: its size, how to draw it and how much it draws.
// Pages are made one at a time as the input is read, and each owns what it draws.
#pragma once

#include <cairo.h>

#include <cstddef>
#include <functional>
#include <utility>

namespace cassette::output {

struct OutputPage {
  // The weight is given where the page is composed, by what composes it: the characters, dot
  // columns and other marks it draws, what a vector surface has to hold for it.
  OutputPage(double width, double height, std::function<void(cairo_t*)> draw, std::size_t weight)
      : width(width), height(height), draw(std::move(draw)), weight(weight) {}

  double width = 0;  // inches
  double height = 0;
  // Draws the page in a context whose units are inches, its top left corner at the origin.
  std::function<void(cairo_t*)> draw;
  std::size_t weight = 0;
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

// How much a run of pages holds before a vector writer ends it and starts another on a cairo
// surface of its own, so that memory does not grow with the drawing: the PDF's runs are joined
// into one document, the SVG's pieces nested in one strip. A page heavier than a whole run is
// a run by itself.
struct RunLimits {
  std::size_t pages = 0;
  std::size_t weight = 0;
  std::size_t bytes = 0;  // of the run's document as cairo has written it so far
};

// A PDF surface writes each page out as it ends, compressed: its runs are long. An SVG surface
// keeps every mark of its pieces until it ends, some kilobytes a dot column: they are short.
inline constexpr RunLimits pdf_run_limits{500, 200000, 1 << 20};
inline constexpr RunLimits svg_run_limits{32, 2000, 1 << 20};

// The run in progress.
class RunMeter {
 public:
  explicit RunMeter(const RunLimits& limits) : limits_(limits) {}

  // Whether the run, holding `bytes` of document, must end before the page is added.
  bool ends_before(const OutputPage& page, std::size_t bytes) const {
    return pages_ > 0 && (pages_ + 1 > limits_.pages || weight_ + page.weight > limits_.weight ||
                          bytes >= limits_.bytes);
  }
  void add(const OutputPage& page) {
    ++pages_;
    weight_ += page.weight;
  }
  void restart() {
    pages_ = 0;
    weight_ = 0;
  }

 private:
  RunLimits limits_;
  std::size_t pages_ = 0;
  std::size_t weight_ = 0;
};

}  // namespace cassette::output
