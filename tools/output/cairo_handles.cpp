/*
 * Carries failures between cairo, which reports them as a status, and the sinks, which keep their
 * own error until asked.
 */
#include "output/cairo_handles.h"

#include <string>

#include "output/byte_sink.h"
#include "output/tool_error.h"

namespace cassette::output {

void check(cairo_status_t status) {
  if (status != CAIRO_STATUS_SUCCESS) {
    throw ToolError(std::string("cannot draw: ") + cairo_status_to_string(status));
  }
}

void finish_surface(cairo_surface_t* surface, cairo_t* cairo, const ByteSink& sink) {
  check(cairo_status(cairo));
  cairo_surface_finish(surface);
  // Finishing can write the last bytes, so the sink is asked after it, and before the surface,
  // whose status lacks the errno.
  sink.check();
  check(cairo_surface_status(surface));
}

cairo_status_t write_to_sink(void* sink, const unsigned char* data, unsigned int length) {
  return static_cast<ByteSink*>(sink)->write({data, length}) ? CAIRO_STATUS_SUCCESS
                                                             : CAIRO_STATUS_WRITE_ERROR;
}

}  // namespace cassette::output
