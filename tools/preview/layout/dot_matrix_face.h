// The dot-matrix characters as a cairo font, so that vector files hold text: each character is
// a glyph drawn once, as its dots, and a PDF keeps the characters it stands for (Type 3 fonts).
#pragma once

#include <cairo.h>

#include "preview/printer/page_model.h"

namespace cassette::preview {

// Sets the style's face (one for each style, as every style strikes other dots, kept for the
// whole run) at its size in a context whose units are inches: the glyph's origin is
// the left edge of its cell on its baseline, glyph_baseline below the top of the line, and it
// advances by the style's character width. On the baseline, below the capitals, a PDF reader
// that places text by it finds the characters where their dots are, in reading order.
void use_dot_matrix_face(cairo_t* cairo, const Style& style);
inline constexpr double glyph_baseline = 7.0 / 72;

// A glyph of the face is a character's code, plus a multiple of this for a glyph that a PDF
// reader is to take for the character and as many blanks after it: the same dots, another
// text.
inline constexpr unsigned long glyph_blanks_step = 1ul << 21;  // past every character's code

// Font options that keep every advance exact, for the characters to land where the printer put
// them.
void use_exact_glyph_metrics(cairo_t* cairo);

}  // namespace cassette::preview
