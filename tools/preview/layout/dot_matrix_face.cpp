#include "preview/layout/dot_matrix_face.h"

#include <map>
#include <memory>

#include "preview/printer/print_head.h"

namespace cassette::preview {
namespace {

constexpr cairo_user_data_key_t style_key{};

// A font unit is an inch across and this many inches down. A PDF reader guesses a Type 3
// font's size from its characters' width and the font's height, and takes a gap of more than
// about two thirds of that size between words for a gap between columns: a tall em keeps the
// two blanks between a label's titles within their line.
constexpr double em_height = 1.5;

const Style& style_of(cairo_scaled_font_t* font) {
  return *static_cast<const Style*>(
      cairo_font_face_get_user_data(cairo_scaled_font_get_font_face(font), &style_key));
}

cairo_status_t init_font(cairo_scaled_font_t*, cairo_t*, cairo_font_extents_t* extents) {
  extents->ascent = glyph_baseline / em_height;
  extents->descent = (line_depth - glyph_baseline) / em_height;
  extents->height = line_depth / em_height;
  extents->max_x_advance = 2.0 / 10;  // expanded pica
  extents->max_y_advance = 0;
  return CAIRO_STATUS_SUCCESS;
}

cairo_status_t render_glyph(cairo_scaled_font_t* font, unsigned long glyph, cairo_t* cairo,
                            cairo_text_extents_t* extents) {
  const Style& style = style_of(font);
  extents->x_advance = inches_across(character_width(style));
  // Each dot is a stroke of no length with a round cap: a circle in the fewest bytes.
  for (const Dot& dot : character_dots(static_cast<char>(glyph % glyph_blanks_step), style)) {
    cairo_move_to(cairo, dot.x, (dot.y - glyph_baseline) / em_height);
    cairo_close_path(cairo);
  }
  // Stroked in inches both ways, so that the dots are round whatever the em's shape.
  cairo_scale(cairo, 1, 1 / em_height);
  cairo_set_line_width(cairo, dot_diameter);
  cairo_set_line_cap(cairo, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cairo);
  return CAIRO_STATUS_SUCCESS;
}

int key_of(const Style& style) {
  return (style.pitch == Pitch::condensed ? 1 : 0) | (style.expanded ? 2 : 0) |
         (style.emphasised ? 4 : 0) | (style.double_strike ? 8 : 0) | (style.italic ? 16 : 0) |
         (style.underline ? 32 : 0) | static_cast<int>(style.script) << 6;
}

struct FaceDeleter {
  void operator()(cairo_font_face_t* face) const { cairo_font_face_destroy(face); }
};

cairo_font_face_t* dot_matrix_face(const Style& style) {
  static std::map<int, std::unique_ptr<cairo_font_face_t, FaceDeleter>> faces;
  auto& face = faces[key_of(style)];
  if (!face) {
    face.reset(cairo_user_font_face_create());
    cairo_user_font_face_set_init_func(face.get(), init_font);
    cairo_user_font_face_set_render_glyph_func(face.get(), render_glyph);
    cairo_font_face_set_user_data(face.get(), &style_key, new Style(style),
                                  [](void* data) { delete static_cast<Style*>(data); });
  }
  return face.get();
}

}  // namespace

void use_dot_matrix_face(cairo_t* cairo, const Style& style) {
  cairo_set_font_face(cairo, dot_matrix_face(style));
  cairo_matrix_t em;
  cairo_matrix_init_scale(&em, 1, em_height);
  cairo_set_font_matrix(cairo, &em);
}

void use_exact_glyph_metrics(cairo_t* cairo) {
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_set_font_options(cairo, options);
  cairo_font_options_destroy(options);
}

}  // namespace cassette::preview
