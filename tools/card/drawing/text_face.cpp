#include "card/drawing/text_face.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include "output/tool_error.h"
#include "platform/codec/pc_charset.h"
#include "preview/layout/dot_matrix_face.h"
#include "preview/printer/page_model.h"

namespace cassette::card {
namespace {

// The one place that decides weight: the Pango face turns it into a bold font, the dot-matrix face
// into the emphasised style.
bool is_bold(const CardLine& line) {
  return line.role == Role::name || line.role == Role::heading;
}

template <typename Object>
struct GObjectDeleter {
  // Drops one reference only, so a handle must be given a reference that it owns, as the Pango
  // constructors and the font loader return.
  void operator()(Object* object) const { g_object_unref(object); }
};
template <typename Object>
using GObjectHandle = std::unique_ptr<Object, GObjectDeleter<Object>>;

struct DescriptionDeleter {
  void operator()(PangoFontDescription* description) const {
    pango_font_description_free(description);
  }
};
using Description = std::unique_ptr<PangoFontDescription, DescriptionDeleter>;

std::string lower(std::string text) {
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char above 127 can be.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Text laid out by Pango at 72 units to the inch, so that a unit is a point, with the outlines'
// own advances: the same on every surface and at every size.
class PangoFace : public TextFace {
 public:
  explicit PangoFace(const std::string& family)
      : map_(PANGO_FONT_MAP(pango_cairo_font_map_new())),
        context_(pango_font_map_create_context(map_.get())),
        family_(family) {
    pango_cairo_context_set_resolution(context_.get(), 72);
    cairo_font_options_t* options = cairo_font_options_create();
    // Hinting fits outlines and advances to the pixel grid. With it on, a width would not grow in
    // proportion to the size, and a line measured for one surface could come out different on
    // another.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(context_.get(), options);
    cairo_font_options_destroy(options);
    // Without this Pango rounds each glyph position to whole units, and the error would add up
    // along a line of small text.
    pango_context_set_round_glyph_positions(context_.get(), FALSE);
    // fontconfig answers every family with the nearest it has: one that is not installed would
    // silently become another.
    const Description wanted(pango_font_description_from_string(family.c_str()));
    // The parser may read words such as Bold, or a number at the end, as style or size. Setting
    // the family again puts the whole given name back before the search.
    pango_font_description_set_family(wanted.get(), family.c_str());
    const GObjectHandle<PangoFont> font(
        pango_font_map_load_font(map_.get(), context_.get(), wanted.get()));
    const Description found(font ? pango_font_describe(font.get()) : nullptr);
    const char* found_family = found ? pango_font_description_get_family(found.get()) : nullptr;
    // Case is ignored in the comparison, so a family typed in small letters is still accepted.
    if (found_family == nullptr || lower(found_family) != lower(family)) {
      throw output::ToolError(
          "the font '" + family + "' is not installed" +
          (found_family ? std::string(" (fontconfig offers '") + found_family + "'; see fc-list)"
                        : std::string()));
    }
  }

  TextExtent measure(const CardLine& line, double size) const override {
    const GObjectHandle<PangoLayout> layout = layout_of(line, size);
    PangoRectangle logical{};
    // The logical rectangle is used, not the ink one, so the height is that of the whole line
    // whatever letters it holds, and spaces count in the width.
    pango_layout_get_extents(layout.get(), nullptr, &logical);
    return {static_cast<double>(logical.width) / PANGO_SCALE,
            static_cast<double>(logical.height) / PANGO_SCALE};
  }

  void draw(cairo_t* cairo, const CardLine& line, double size) const override {
    const GObjectHandle<PangoLayout> layout = layout_of(line, size);
    pango_cairo_show_layout(cairo, layout.get());
  }

  std::string shown_text(const CardLine& line) const override { return pc_to_utf8(line.text); }

 private:
  // Builds a fresh layout for each call. The layout keeps its own copies of the text and the
  // description, so both locals may go when it is returned.
  GObjectHandle<PangoLayout> layout_of(const CardLine& line, double size) const {
    GObjectHandle<PangoLayout> layout(pango_layout_new(context_.get()));
    const std::string text = pc_to_utf8(line.text);
    pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
    const Description description(pango_font_description_new());
    pango_font_description_set_family(description.get(), family_.c_str());
    pango_font_description_set_weight(description.get(),
                                      is_bold(line) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    // An absolute size skips the conversion by resolution; Pango counts in units of 1/PANGO_SCALE,
    // so 12 points are passed as 12 * 1024 = 12288.
    pango_font_description_set_absolute_size(description.get(), size * PANGO_SCALE);
    pango_layout_set_font_description(layout.get(), description.get());
    return layout;
  }

  // The map stands before the context because members are initialised in this order and the
  // context is created from the map.
  GObjectHandle<PangoFontMap> map_;
  GObjectHandle<PangoContext> context_;
  std::string family_;
};

// The preview's characters, a line of them as high as the size: the name and the headings
// emphasised, as the printer strikes them. Each code takes its cell, blank for one that the
// character table prints nothing for.
class DotMatrixFace : public TextFace {
 public:
  explicit DotMatrixFace(Charset charset) : charset_(charset) {}

  TextExtent measure(const CardLine& line, double size) const override {
    // One byte is one character here, so the byte count serves as the character count. With an
    // advance of 0.1 inch, five characters at size 10 would measure 72 * 0.1 * 5 = 36 points.
    return {font_size(size) * advance(style_of(line)) * static_cast<double>(line.text.size()),
            size};
  }

  void draw(cairo_t* cairo, const CardLine& line, double size) const override {
    double x = 0;
    double y = 0;
    cairo_get_current_point(cairo, &x, &y);
    cairo_save(cairo);
    cairo_translate(cairo, x, y);
    cairo_scale(cairo, font_size(size), font_size(size));
    // A run of characters for each stretch in or out of italics.
    const std::vector<preview::PrintedCharacter> cells = printed(line);
    preview::Style style = style_of(line);
    for (std::size_t first = 0; first < cells.size();) {
      std::size_t end = first;
      std::string codes;
      while (end < cells.size() && cells[end].italic == cells[first].italic) {
        codes += cells[end++].code;
      }
      style.italic = cells[first].italic;
      preview::show_dot_matrix_text(cairo, advance(style) * static_cast<double>(first), 0, codes,
                                    style);
      first = end;
    }
    cairo_restore(cairo);
  }

  std::string shown_text(const CardLine& line) const override {
    std::string codes;
    for (const preview::PrintedCharacter& cell : printed(line)) {
      codes += cell.code;
    }
    return pc_to_utf8(codes);
  }

 private:
  std::vector<preview::PrintedCharacter> printed(const CardLine& line) const {
    std::vector<preview::PrintedCharacter> cells;
    for (const char code : line.text) {
      cells.push_back(preview::printed_character(static_cast<unsigned char>(code), charset_)
                          .value_or(preview::PrintedCharacter{}));
    }
    return cells;
  }

  // A line of the face is 10/72 of an inch at a size of 1: the points of an inch of it.
  static double font_size(double size) { return size * 72 / 10; }

  static preview::Style style_of(const CardLine& line) {
    preview::Style style;
    style.emphasised = is_bold(line);
    return style;
  }

  // In inches of the face.
  static double advance(const preview::Style& style) {
    return static_cast<double>(preview::character_width(style)) /
           preview::horizontal_units_per_inch;
  }

  Charset charset_;
};

}  // namespace

std::unique_ptr<TextFace> text_face(const std::string& family, Charset charset) {
  if (family == dot_matrix_font) {
    return std::make_unique<DotMatrixFace>(charset);
  }
  return std::make_unique<PangoFace>(family);
}

}  // namespace cassette::card
