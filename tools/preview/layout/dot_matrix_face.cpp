#include "preview/layout/dot_matrix_face.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/codec/pc_charset.h"
#include "preview/printer/print_head.h"

namespace cassette::preview {
namespace {

constexpr cairo_user_data_key_t face_key{};

// The dots of the characters are glyphs of one face for each style, which a PDF reader is given
// as blanks; the text it reads is in glyphs of faces of their own that draw nothing. A reader
// places a Type 3 font's characters by guessing at its size, and the text's faces are made for
// the guess to put each character in the band of the line that its dots reach, which the dots'
// glyphs, drawn as they always are, cannot.
enum class Layer { dots, text };

// A glyph of a face is a character's code. A glyph of the text draws nothing and stands for its
// character and as many blanks after it as the face carries. A reader drops blank characters,
// and of a gap it sees makes a blank, or a break between columns where it takes the gap for
// wide, which a blank of the printer's cells often is: the blanks within a line go with the
// character before them, so that the line has no gap to guess at and keeps its blanks.
struct Face {
  Style style;
  Layer layer = Layer::dots;
  std::size_t blanks = 0;

  friend bool operator==(const Face&, const Face&) = default;
};

// A dots face's font unit is an inch across and this many down, its glyphs' origin the left
// edge of the cell on the baseline, that far below the top of the line: the glyphs of the
// drawings the tools have always made, which viewers that keep glyphs as bitmaps render to the
// same pixels.
constexpr double dots_em_height = 1.5;
constexpr double dots_baseline = 7.0 / 72;

// A PDF reader cannot know the size of a Type 3 font: poppler's takes twice the advance of a
// glyph, in the font's height, and a character's box from 0.95 of that above the baseline to
// 0.35 below it. Each face of the text has a font unit of an inch across and as many inches
// down as make that box the band the style's dots reach: a reader then tells the lines apart
// however close they are.
constexpr double reader_size_per_advance = 2;
constexpr double reader_ascent = 0.95;
constexpr double reader_descent = 0.35;

double cell_width(const Style& style) {
  return inches_across(character_width(style));
}

double advance_of(const Face& face) {
  return cell_width(face.style) * static_cast<double>(1 + face.blanks);
}

// Inches down in a font unit.
double em_height(const Face& face) {
  if (face.layer == Layer::dots) {
    return dots_em_height;
  }
  const double reader_size = character_band(face.style).depth / (reader_ascent + reader_descent);
  return reader_size / (reader_size_per_advance * advance_of(face));
}

// Inches from the top of the line to the glyphs' origin.
double baseline(const Face& face) {
  if (face.layer == Layer::dots) {
    return dots_baseline;
  }
  const Band band = character_band(face.style);
  return band.top + band.depth * reader_ascent / (reader_ascent + reader_descent);
}

const Face& face_of(cairo_scaled_font_t* font) {
  return *static_cast<const Face*>(
      cairo_font_face_get_user_data(cairo_scaled_font_get_font_face(font), &face_key));
}

cairo_status_t init_font(cairo_scaled_font_t* font, cairo_t*, cairo_font_extents_t* extents) {
  const Face& face = face_of(font);
  const double em = em_height(face);
  extents->ascent = baseline(face) / em;
  extents->descent = (line_depth - baseline(face)) / em;
  extents->height = line_depth / em;
  extents->max_x_advance = advance_of(face);
  extents->max_y_advance = 0;
  return CAIRO_STATUS_SUCCESS;
}

cairo_status_t render_glyph(cairo_scaled_font_t* font, unsigned long glyph, cairo_t* cairo,
                            cairo_text_extents_t* extents) {
  const Face& face = face_of(font);
  extents->x_advance = advance_of(face);
  if (face.layer == Layer::text) {
    // Its box as its ink, for the glyph not to be taken for one that shows nothing.
    const Band band = character_band(face.style);
    const double em = em_height(face);
    extents->x_bearing = 0;
    extents->y_bearing = (band.top - baseline(face)) / em;
    extents->width = advance_of(face);
    extents->height = band.depth / em;
    return CAIRO_STATUS_SUCCESS;
  }
  // Each dot is a stroke of no length with a round cap: a circle in the fewest bytes.
  for (const Dot& dot : character_dots(static_cast<char>(glyph), face.style)) {
    cairo_move_to(cairo, dot.x, (dot.y - dots_baseline) / dots_em_height);
    cairo_close_path(cairo);
  }
  // Stroked in inches both ways, so that the dots are round whatever the em's shape.
  cairo_scale(cairo, 1, 1 / dots_em_height);
  cairo_set_line_width(cairo, dot_diameter);
  cairo_set_line_cap(cairo, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cairo);
  return CAIRO_STATUS_SUCCESS;
}

std::pair<int, std::size_t> key_of(const Face& face) {
  const Style& style = face.style;
  return {(style.pitch == Pitch::condensed ? 1 : 0) | (style.expanded ? 2 : 0) |
              (style.emphasised ? 4 : 0) | (style.double_strike ? 8 : 0) | (style.italic ? 16 : 0) |
              (style.underline ? 32 : 0) | static_cast<int>(style.script) << 6 |
              static_cast<int>(face.layer) << 8,
          face.blanks};
}

struct FaceDeleter {
  void operator()(cairo_font_face_t* face) const { cairo_font_face_destroy(face); }
};

// Made once and kept for the whole run.
cairo_font_face_t* dot_matrix_face(const Face& wanted) {
  static std::map<std::pair<int, std::size_t>, std::unique_ptr<cairo_font_face_t, FaceDeleter>>
      faces;
  auto& face = faces[key_of(wanted)];
  if (!face) {
    face.reset(cairo_user_font_face_create());
    cairo_user_font_face_set_init_func(face.get(), init_font);
    cairo_user_font_face_set_render_glyph_func(face.get(), render_glyph);
    cairo_font_face_set_user_data(face.get(), &face_key, new Face(wanted),
                                  [](void* data) { delete static_cast<Face*>(data); });
  }
  return face.get();
}

// Font options that keep every advance exact, for the characters to land where the printer put
// them.
void use_exact_glyph_metrics(cairo_t* cairo) {
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_set_font_options(cairo, options);
  cairo_font_options_destroy(options);
}

// Shows glyphs of one face, each with the text it stands for.
class FaceRun {
 public:
  FaceRun(cairo_t* cairo, const Face& face) : cairo_(cairo), face_(face) {}

  const Face& face() const { return face_; }

  void add(unsigned char code, double x, double top, std::string_view text) {
    text_ += text;
    glyphs_.push_back({code, x, top + baseline(face_)});
    clusters_.push_back({static_cast<int>(text.size()), 1});
  }

  void show() const {
    if (glyphs_.empty()) {
      return;
    }
    cairo_set_font_face(cairo_, dot_matrix_face(face_));
    // cairo writes a Type 3 font with its glyphs' y axis down, which a reader takes for a
    // mirrored font: it reads a line turned a quarter round as turned the other way, from its
    // end. The text's glyphs, which draw nothing, are mirrored back.
    const double em = em_height(face_);
    cairo_matrix_t font_matrix;
    cairo_matrix_init_scale(&font_matrix, 1, face_.layer == Layer::text ? -em : em);
    cairo_set_font_matrix(cairo_, &font_matrix);
    cairo_show_text_glyphs(cairo_, text_.data(), static_cast<int>(text_.size()), glyphs_.data(),
                           static_cast<int>(glyphs_.size()), clusters_.data(),
                           static_cast<int>(clusters_.size()), cairo_text_cluster_flags_t{});
  }

 private:
  cairo_t* cairo_;
  Face face_;
  std::string text_;
  std::vector<cairo_glyph_t> glyphs_;
  std::vector<cairo_text_cluster_t> clusters_;
};

void show_dots(cairo_t* cairo, double x, double top, std::string_view codes, const Style& style) {
  const bool blanks_drawn = !character_dots(' ', style).empty();
  FaceRun dots(cairo, {style, Layer::dots, 0});
  for (std::size_t at = 0; at < codes.size(); ++at) {
    if (codes[at] != ' ' || blanks_drawn) {
      dots.add(static_cast<unsigned char>(codes[at]),
               x + static_cast<double>(at) * cell_width(style), top, " ");
    }
  }
  dots.show();
}

void show_text(cairo_t* cairo, double x, double top, std::string_view codes, const Style& style) {
  const double cell = cell_width(style);
  const std::size_t last_character = codes.find_last_not_of(' ');
  std::optional<FaceRun> run;
  for (std::size_t at = 0; at < codes.size();) {
    if (codes[at] == ' ') {
      ++at;  // at an end of the line, which the reader trims
      continue;
    }
    // The glyph's cells: its character's, and before the line's last character the blanks after.
    const std::size_t end = at < last_character ? codes.find_first_not_of(' ', at + 1) : at + 1;
    const Face face{style, Layer::text, end - at - 1};
    if (!run || run->face() != face) {
      if (run) {
        run->show();
      }
      run.emplace(cairo, face);
    }
    run->add(static_cast<unsigned char>(codes[at]), x + static_cast<double>(at) * cell, top,
             pc_to_utf8(codes.substr(at, end - at)));
    at = end;
  }
  if (run) {
    run->show();
  }
}

}  // namespace

void show_dot_matrix_text(cairo_t* cairo, double x, double top, std::string_view codes,
                          const Style& style) {
  cairo_save(cairo);
  use_exact_glyph_metrics(cairo);
  show_dots(cairo, x, top, codes, style);
  // Only a PDF's text is its glyphs': the other drawings have a text layer of their own or none.
  if (cairo_surface_get_type(cairo_get_target(cairo)) == CAIRO_SURFACE_TYPE_PDF) {
    show_text(cairo, x, top, codes, style);
  }
  cairo_restore(cairo);
}

}  // namespace cassette::preview
