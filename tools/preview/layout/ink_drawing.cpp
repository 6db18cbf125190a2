#include "preview/layout/ink_drawing.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "output/text_layer.h"
#include "preview/layout/dot_matrix_face.h"
#include "preview/printer/print_head.h"

namespace cassette::preview {
namespace {

constexpr double ink_red = 0.12;  // a black ribbon
constexpr double ink_green = 0.12;
constexpr double ink_blue = 0.14;

void use_ink(cairo_t* cairo) {
  cairo_set_source_rgb(cairo, ink_red, ink_green, ink_blue);
}

// The text's glyphs as the face shows them (one for each character), and the text a PDF
// reader is given for them. A reader drops blank characters and makes one blank of every gap
// between words, so the glyph before a gap of blanks within the line stands for its character
// and the blanks but one, and the blanks, when they draw nothing, are not shown. None when the
// text cannot be shown.
struct ShownText {
  std::string characters;
  std::vector<cairo_glyph_t> glyphs;
  std::vector<cairo_text_cluster_t> clusters;
};

std::optional<ShownText> shown_text(cairo_t* cairo, double x, double y, const std::string& text,
                                    const Style& style) {
  cairo_glyph_t* glyphs = nullptr;
  int count = 0;
  cairo_text_cluster_t* clusters = nullptr;
  int cluster_count = 0;
  cairo_text_cluster_flags_t flags{};
  const cairo_status_t status = cairo_scaled_font_text_to_glyphs(
      cairo_get_scaled_font(cairo), x, y, text.data(), static_cast<int>(text.size()), &glyphs,
      &count, &clusters, &cluster_count, &flags);
  std::optional<ShownText> shown;
  if (status == CAIRO_STATUS_SUCCESS && count == cluster_count) {
    shown.emplace();
    const bool blanks_invisible = character_dots(' ', style).empty();
    std::size_t at = 0;
    for (int i = 0; i < count; ++i) {
      const std::size_t end = at + static_cast<std::size_t>(clusters[i].num_bytes);
      std::size_t blanks_end = end;
      while (blanks_end < text.size() && text[blanks_end] == ' ') {
        ++blanks_end;
      }
      const std::size_t blanks = blanks_end - end;
      shown->characters.append(text, at, end - at);
      shown->clusters.push_back(clusters[i]);
      shown->glyphs.push_back(glyphs[i]);
      at = end;
      if (blanks_invisible && text[end - 1] != ' ' && blanks > 0 && blanks_end < text.size()) {
        shown->characters.append(blanks - 1, ' ');
        shown->clusters.back().num_bytes += static_cast<int>(blanks - 1);
        shown->glyphs.back().index += (blanks - 1) * glyph_blanks_step;
        i += static_cast<int>(blanks);
        at = blanks_end;
      }
    }
  }
  cairo_glyph_free(glyphs);
  cairo_text_cluster_free(clusters);
  return shown;
}

}  // namespace

void draw_characters(cairo_t* cairo, double x, double y, const std::string& text,
                     const Style& style) {
  cairo_save(cairo);
  use_ink(cairo);
  use_exact_glyph_metrics(cairo);
  use_dot_matrix_face(cairo, style);
  if (const auto shown = shown_text(cairo, x, y + glyph_baseline, text, style)) {
    cairo_show_text_glyphs(cairo, shown->characters.data(),
                           static_cast<int>(shown->characters.size()), shown->glyphs.data(),
                           static_cast<int>(shown->glyphs.size()), shown->clusters.data(),
                           static_cast<int>(shown->clusters.size()), cairo_text_cluster_flags_t{});
  } else {
    // Fails as it did, for the context to report.
    cairo_move_to(cairo, x, y + glyph_baseline);
    cairo_show_text(cairo, text.c_str());
  }
  cairo_restore(cairo);
  output::note_text(cairo, x, y, inches_across(character_width(style)), line_depth, text);
}

void draw_ink(cairo_t* cairo, const Page& page, double top, double bottom) {
  // In reading order, top to bottom and left to right, whatever order the head printed them
  // in, so that a file's text reads so too.
  std::vector<const TextRun*> runs;
  runs.reserve(page.runs.size());
  for (const TextRun& run : page.runs) {
    const double y = inches_down(run.y);
    if (y + line_depth >= top && y <= bottom) {
      runs.push_back(&run);
    }
  }
  std::stable_sort(runs.begin(), runs.end(), [](const TextRun* a, const TextRun* b) {
    return a->y != b->y ? a->y < b->y : a->x < b->x;
  });
  for (const TextRun* run : runs) {
    draw_characters(cairo, inches_across(run->x), inches_down(run->y), run->text, run->style);
  }
  cairo_save(cairo);
  use_ink(cairo);
  const double radius = dot_diameter / 2;
  cairo_set_line_width(cairo, dot_diameter);
  cairo_set_line_cap(cairo, CAIRO_LINE_CAP_ROUND);
  // Stroked a pass at a time, so that the path in hand stays small however much the page holds.
  for (const BitImagePass& pass : page.graphics) {
    const double pass_top = inches_down(pass.y);
    if (pass_top + line_depth < top - radius || pass_top > bottom + radius) {
      continue;
    }
    for_each_stroke(pass, [cairo](const Stroke& stroke) {
      cairo_move_to(cairo, stroke.left, stroke.y);
      if (stroke.right > stroke.left) {
        cairo_line_to(cairo, stroke.right, stroke.y);
      } else {
        cairo_close_path(cairo);
      }
    });
    cairo_stroke(cairo);
  }
  cairo_restore(cairo);
}

}  // namespace cassette::preview
