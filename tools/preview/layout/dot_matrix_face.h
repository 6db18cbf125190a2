// The dot-matrix characters as a cairo font, so that vector files hold text: each character is
// a glyph drawn once, as its dots, and a PDF keeps the characters it stands for (Type 3 fonts).
#pragma once

#include <cairo.h>

#include "preview/printer/page_model.h"

namespace cassette::preview {

// One face for each style, as every style strikes other dots; the face is kept for the whole
// run. At a font size of 1 a font unit is an inch: the glyph's origin is the left edge of its
// cell at the top of the line, and it advances by the style's character width.
cairo_font_face_t* dot_matrix_face(const Style& style);

// Font options that keep every advance exact, for the characters to land where the printer put
// them.
void use_exact_glyph_metrics(cairo_t* cairo);

}  // namespace cassette::preview
