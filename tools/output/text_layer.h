// The characters of a drawing as text, beside their dots: a writer whose format can carry text
// attaches a layer to its cairo context, and the ink drawing tells the layer of every run of
// characters it draws there, placed on the context's surface.
#pragma once

#include <cairo.h>

#include <string_view>

namespace cassette::output {

// In the surface's units: its device space.
struct PlacedText {
  double x = 0;           // the left edge of the first character
  double top = 0;         // of the line
  double advance = 0;     // of each character
  double height = 0;      // of the line
  std::string_view text;  // printable ASCII, or UTF-8 for the characters beyond it
  double angle = 0;       // degrees clockwise that the line is turned by, about (x, top)
};

class TextLayer {
 public:
  virtual ~TextLayer() = default;
  virtual void add(const PlacedText& text) = 0;
};

// The layer must outlive the context, or be detached with nullptr.
void attach_text_layer(cairo_t* cairo, TextLayer* layer);

// Tells the context's layer, if it has one, of characters drawn from (x, y) in user space, each
// advance across, on a line of that height. A line whose top lies outside the clip is left to
// the page that shows its top, so that no line is given twice.
void note_text(cairo_t* cairo, double x, double y, double advance, double height,
               std::string_view text);

}  // namespace cassette::output
