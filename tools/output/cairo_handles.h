// Owning handles for cairo objects, and the check that turns a cairo failure into an error.
#pragma once

#include <cairo.h>

#include <memory>

namespace cassette::output {

struct SurfaceDeleter {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDeleter {
  void operator()(cairo_t* cairo) const { cairo_destroy(cairo); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

// Throws ToolError for any status but success.
void check(cairo_status_t status);

// Ends the drawing on the surface; a failed write to sink is reported before the drawing error
// it caused.
class ByteSink;
void finish_surface(cairo_surface_t* surface, cairo_t* cairo, const ByteSink& sink);

// A cairo write function into a ByteSink given as closure.
cairo_status_t write_to_sink(void* sink, const unsigned char* data, unsigned int length);

}  // namespace cassette::output
