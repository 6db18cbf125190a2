// The face the card's text is set in: a real font through Pango and fontconfig, or the
// printer's own dot-matrix characters. Sizes and lengths are in points.
#pragma once

#include <cairo.h>

#include <memory>
#include <string>

#include "card/content/card_content.h"
#include "preview/printer/character_table.h"

namespace cassette::card {

struct TextExtent {
  double width = 0;
  double height = 0;  // of the line, from its top to the top of the next
};

class TextFace {
 public:
  virtual ~TextFace() = default;
  // The line set at size points: the name and the headings bold.
  virtual TextExtent measure(const CardLine& line, double size) const = 0;
  // Draws the line with its top left corner at the current point of a context in points.
  virtual void draw(cairo_t* cairo, const CardLine& line, double size) const = 0;
  // What the drawing of the line shows, as UTF-8.
  virtual std::string shown_text(const CardLine& line) const = 0;
};

inline constexpr const char* dot_matrix_font = "dot-matrix";

// The character table the dot-matrix characters are printed with.
using preview::Charset;

// The font family as fontconfig has it, or the dot-matrix characters for "dot-matrix", as a
// printer set to the character table prints them. Throws ToolError for a family that is not
// installed.
std::unique_ptr<TextFace> text_face(const std::string& family, Charset charset);

}  // namespace cassette::card
