/*
 * Writes a strip of pages to the sink as one SVG document. The constructor writes the outer
 * element, which states the size of the whole strip before any page is drawn. add_page then has
 * cairo draw a page into a string, strips that document of its root element and writes the inside
 * as a nested element below the pages before it. On the way, glyphs that an earlier page defined
 * are dropped and the other names get a prefix of the page. Pages are placed in the order they are
 * added, and finish must come last, since it closes the outer element.
 */
#include <cairo-svg.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "preview/cairo_handles.h"
#include "preview/page_writers.h"
#include "preview/preview_error.h"

namespace cassette::preview {
namespace {

// cairo hands over the document in pieces, with text being the string given when the surface was
// made, so each piece is appended. The status tells cairo to go on.
cairo_status_t append_to_string(void* text, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(text)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// Up to four decimals, without trailing zeros: 10.5 is printed as "10.5000" and cut to "10.5"; 100
// goes from "100.0000" to "100." to "100". The point that the format prints keeps the erasing from
// reaching the zeros of the whole part.
std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", value);
  std::string result(text);
  result.erase(result.find_last_not_of('0') + 1);
  if (result.back() == '.') {
    result.pop_back();
  }
  return result;
}

// Every name a page's document defines or refers to is given by rename, so that the pages'
// names stay apart in one document.
template <typename Rename>
std::string with_names_renamed(std::string_view body, const Rename& rename) {
  std::string result;
  result.reserve(body.size());
  static constexpr std::string_view markers[] = {"id=\"", "href=\"#", "url(#"};
  std::size_t at = 0;
  while (at < body.size()) {
    std::size_t next = std::string_view::npos;
    std::size_t marker_length = 0;
    for (const std::string_view marker : markers) {
      const std::size_t found = body.find(marker, at);
      // npos is the largest value, so a marker that is not found loses to one that is, and the
      // earliest marker wins.
      if (found < next) {
        next = found;
        marker_length = marker.size();
      }
    }
    const std::size_t name = next == std::string_view::npos ? next : next + marker_length;
    // A quote ends the name in an attribute, a parenthesis the one in url(#name).
    const std::size_t name_end =
        name == std::string_view::npos ? name : body.find_first_of("\")", name);
    if (name_end == std::string_view::npos) {
      result.append(body.substr(at));
      break;
    }
    result.append(body.substr(at, name - at));
    result.append(rename(body.substr(name, name_end - name)));
    // The closing character is not skipped: it is copied with the next stretch of text.
    at = name_end;
  }
  return result;
}

// The glyphs of a font, defined once in the document: each page's document defines the glyphs
// it uses again, and a glyph already defined is dropped from it and refers to the first.
class GlyphDefinitions {
 public:
  // Drops the page's glyphs already defined; names maps the page's glyph names to the
  // document's.
  std::string take_page(std::string_view body, std::map<std::string, std::string>& names) {
    std::string kept;
    std::size_t at = 0;
    for (;;) {
      // Each search starts from the one before and passes npos on, so a glyph that lacks some part
      // leaves end at npos, and the rest of the body is kept as it stands.
      const std::size_t start = body.find("<symbol", at);
      const std::size_t id = start == std::string_view::npos ? start : body.find("id=\"", start);
      const std::size_t id_end = id == std::string_view::npos ? id : body.find('"', id + 4);
      const std::size_t content =
          id_end == std::string_view::npos ? id_end : body.find('>', id_end);
      const std::size_t end =
          content == std::string_view::npos ? content : body.find("</symbol>", content);
      if (end == std::string_view::npos) {
        kept.append(body.substr(at));
        return kept;
      }
      const std::string_view glyph = body.substr(content + 1, end - content - 1);
      // The content is compared without the symbol's id, which belongs to the page, and by hash
      // and length, so that the map need not hold the text.
      const auto key = std::pair{std::hash<std::string_view>{}(glyph), glyph.size()};
      // A known key keeps its name and the new one is discarded, so the names run g1, g2, g3
      // without gaps.
      auto [known, added] = defined_.try_emplace(key, "g" + std::to_string(defined_.size() + 1));
      names[std::string(body.substr(id + 4, id_end - id - 4))] = known->second;
      const std::size_t after = end + std::string_view("</symbol>").size();
      // A new glyph is kept up to its closing tag; for a known one just the text before it is
      // kept.
      kept.append(body.substr(at, (added ? after : start) - at));
      at = after;
    }
  }

 private:
  std::map<std::pair<std::size_t, std::size_t>, std::string> defined_;
};

// Each page is a document of its own, small enough for cairo's surface, nested in the strip
// at its place.
class SvgWriter : public PageWriter {
 public:
  SvgWriter(ByteSink& sink, const StripSize& size) : sink_(sink) {
    const std::string width = number(size.width * points_per_inch);
    const std::string height = number(size.height * points_per_inch);
    write(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" "
        "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"" +
        width + "pt\" height=\"" + height + "pt\" viewBox=\"0 0 " + width + " " + height +
        "\" version=\"1.1\">\n");
  }

  void add_page(OutputPage&& page) override {
    sink_.check();
    // Declared outside the block because the surface writes into it until it is finished.
    std::string document;
    const double width = page.width * points_per_inch;
    const double height = page.height * points_per_inch;
    {
      const Surface surface(
          cairo_svg_surface_create_for_stream(append_to_string, &document, width, height));
      cairo_svg_surface_set_document_unit(surface.get(), CAIRO_SVG_UNIT_PT);
      const Context cairo(cairo_create(surface.get()));
      cairo_scale(cairo.get(), points_per_inch, points_per_inch);
      page.draw(cairo.get());
      check(cairo_status(cairo.get()));
      // Finishing writes out what cairo still holds, so the string must not be searched before it.
      cairo_surface_finish(surface.get());
      check(cairo_surface_status(surface.get()));
    }
    const std::size_t root = document.find("<svg");
    const std::size_t body = root == std::string::npos ? root : document.find('>', root);
    const std::size_t end = document.rfind("</svg>");
    // An end before the body would make the length taken below wrap around to a huge value.
    if (body == std::string::npos || end == std::string::npos || end < body) {
      throw PreviewError("the SVG drawing of a page came out malformed");
    }
    write("<svg x=\"0\" y=\"" + number(top_) + "\" width=\"" + number(width) + "\" height=\"" +
          number(height) + "\" viewBox=\"0 0 " + number(width) + " " + number(height) +
          "\" overflow=\"hidden\">");
    std::map<std::string, std::string> glyph_names;
    const std::string kept =
        glyphs_.take_page(std::string_view(document).substr(body + 1, end - body - 1), glyph_names);
    const std::string prefix = "p" + std::to_string(++pages_) + "-";
    // On page 2 a name clip0 becomes p2-clip0, while a glyph gets its name in the document, such
    // as g1. One kind begins with p and the other with g, so they cannot clash.
    write(with_names_renamed(kept, [&](std::string_view name) {
      const auto glyph = glyph_names.find(std::string(name));
      return glyph != glyph_names.end() ? glyph->second : prefix + std::string(name);
    }));
    write("</svg>\n");
    // The next page starts where this one ends, in the points of the outer viewBox.
    top_ += height;
  }

  void finish() override {
    write("</svg>\n");
    sink_.check();
  }

 private:
  void write(const std::string& text) {
    sink_.write({reinterpret_cast<const unsigned char*>(text.data()), text.size()});
  }

  ByteSink& sink_;
  double top_ = 0;  // points
  std::size_t pages_ = 0;
  GlyphDefinitions glyphs_;
};

}  // namespace

std::unique_ptr<PageWriter> svg_writer(ByteSink& sink, const StripSize& size) {
  return std::make_unique<SvgWriter>(sink, size);
}

}  // namespace cassette::preview
