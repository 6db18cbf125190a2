// The dot-matrix characters as a cairo font, so that vector files hold text: each character is
// a glyph drawn once, as its dots, and a PDF keeps the characters it stands for (Type 3 fonts).
#pragma once

#include <cairo.h>

#include <string_view>

#include "preview/printer/page_model.h"

namespace cassette::preview {

// Shows the characters (codes of the dot-matrix font) in the style, in a context whose units
// are inches of the print: the left edge of the first one's cell and the top of its line at
// (x, top), each cell the style's character width on from the last. A PDF reader is given
// each character as the PC character set has its code, with the blanks between words, and
// finds each one in a box of the band of the line its dots reach.
void show_dot_matrix_text(cairo_t* cairo, double x, double top, std::string_view codes,
                          const Style& style);

}  // namespace cassette::preview
