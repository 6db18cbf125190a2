#include <cairo-svg.h>

#include <cstdio>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <string_view>

#include "output/cairo_handles.h"
#include "output/page_writers.h"
#include "output/text_layer.h"
#include "output/tool_error.h"

namespace cassette::output {
namespace {

cairo_status_t append_to_string(void* text, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(text)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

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
  // Where each marker is next found, searched again only once passed.
  std::size_t found[std::size(markers)] = {};
  for (std::size_t i = 0; i < std::size(markers); ++i) {
    found[i] = body.find(markers[i]);
  }
  std::size_t at = 0;
  while (at < body.size()) {
    std::size_t next = std::string_view::npos;
    std::size_t marker_length = 0;
    for (std::size_t i = 0; i < std::size(markers); ++i) {
      if (found[i] < at) {
        found[i] = body.find(markers[i], at);
      }
      if (found[i] < next) {
        next = found[i];
        marker_length = markers[i].size();
      }
    }
    const std::size_t name = next == std::string_view::npos ? next : next + marker_length;
    const std::size_t name_end =
        name == std::string_view::npos ? name : body.find_first_of("\")", name);
    if (name_end == std::string_view::npos) {
      result.append(body.substr(at));
      break;
    }
    result.append(body.substr(at, name - at));
    result.append(rename(body.substr(name, name_end - name)));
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
      auto [known, added] =
          defined_.try_emplace(std::string(glyph), "g" + std::to_string(defined_.size() + 1));
      names[std::string(body.substr(id + 4, id_end - id - 4))] = known->second;
      const std::size_t after = end + std::string_view("</symbol>").size();
      kept.append(body.substr(at, (added ? after : start) - at));
      at = after;
    }
  }

 private:
  // Each glyph's drawing, whole, and its name in the document: a few hundred at most, one for
  // each character and style printed.
  std::map<std::string, std::string, std::less<>> defined_;
};

// The length of the UTF-8 sequence of a character other than a control code that starts
// text, or 0 when none does.
std::size_t character_sequence(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char first = byte(0);
  const std::size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC2 ? 2 : 0;
  if (length == 0 || first > 0xF4 || text.size() < length) {
    return 0;
  }
  char32_t code = first & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) {
      return 0;
    }
    code = code << 6 | (byte(i) & 0x3F);
  }
  const char32_t shortest[] = {0, 0, 0xA0, 0x800, 0x10000};
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  return code < shortest[length] || code > 0x10FFFF || surrogate ? 0 : length;
}

// Printable ASCII, all that the printer's character set prints, and the characters beyond it
// written in UTF-8, with the characters that XML reserves escaped; any other byte is the
// replacement character, so the file stays valid. Returns the number of characters.
std::size_t append_escaped(std::string& xml, std::string_view text) {
  std::size_t characters = 0;
  for (std::size_t at = 0; at < text.size(); ++characters) {
    const char character = text[at];
    if (const std::size_t length = character_sequence(text.substr(at)); length > 0) {
      xml += text.substr(at, length);
      at += length;
      continue;
    }
    ++at;
    switch (character) {
      case '&':
        xml += "&amp;";
        break;
      case '<':
        xml += "&lt;";
        break;
      case '>':
        xml += "&gt;";
        break;
      default:
        if (character >= 0x20 && character < 0x7F) {
          xml += character;
        } else {
          xml += "\uFFFD";
        }
    }
  }
  return characters;
}

// The characters of a piece as text elements that show nothing but can be found, selected and
// copied, each run laid over its dots: its capitals' height a generic font's, its characters
// spread to the run's pitch.
class SvgTextLayer : public TextLayer {
 public:
  void add(const PlacedText& text) override {
    std::string characters;
    const std::size_t count = append_escaped(characters, text.text);
    elements_ +=
        "<text x=\"" + number(text.x) + "\" y=\"" + number(text.top + cap_height * text.height) +
        "\" font-size=\"" + number(text.height) + "\" textLength=\"" +
        number(text.advance * static_cast<double>(count)) + "\" lengthAdjust=\"spacingAndGlyphs\"" +
        (text.angle == 0 ? std::string()
                         : " transform=\"rotate(" + number(text.angle) + " " + number(text.x) +
                               " " + number(text.top) + ")\"") +
        ">" + characters + "</text>";
  }

  // The group of the piece's text elements, none if it has none; the layer is then empty.
  std::string take_group() {
    std::string group;
    if (!elements_.empty()) {
      group = "<g fill-opacity=\"0\" font-family=\"monospace\" xml:space=\"preserve\">" +
              elements_ + "</g>";
      elements_.clear();
    }
    return group;
  }

 private:
  // The capitals' seven pins of a line ten high, about a font's cap height to its size.
  static constexpr double cap_height = 0.7;
  std::string elements_;
};

// The strip is drawn in pieces of a few pages, each a document of its own whose surface is
// far below cairo's limit of size and holds little, nested in the strip at its place.
class SvgWriter : public PageWriter {
 public:
  SvgWriter(ByteSink& sink, const StripSize& size, const RunLimits& limits)
      : sink_(sink), width_(size.width * points_per_inch), run_meter_(limits) {
    const std::string width = number(width_);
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
    const double height = page.height * points_per_inch;
    if (surface_ &&
        (piece_height_ + height > piece_limit || run_meter_.ends_before(page, piece_.size()))) {
      end_piece();
    }
    if (!surface_) {
      surface_.reset(
          cairo_svg_surface_create_for_stream(append_to_string, &piece_, width_, piece_limit));
      cairo_svg_surface_set_document_unit(surface_.get(), CAIRO_SVG_UNIT_PT);
      cairo_.reset(cairo_create(surface_.get()));
      attach_text_layer(cairo_.get(), &text_);
      cairo_scale(cairo_.get(), points_per_inch, points_per_inch);
    }
    draw_in_strip(cairo_.get(), page, piece_height_ / points_per_inch);
    check(cairo_status(cairo_.get()));
    piece_height_ += height;
    run_meter_.add(page);
  }

  void finish() override {
    if (surface_) {
      end_piece();
    }
    write("</svg>\n");
    sink_.check();
  }

 private:
  // At most this many points down a piece (unless one page is longer), far below cairo's limit.
  static constexpr double piece_limit = 1 << 20;

  void end_piece() {
    cairo_.reset();
    cairo_surface_finish(surface_.get());
    check(cairo_surface_status(surface_.get()));
    surface_.reset();
    const std::size_t root = piece_.find("<svg");
    const std::size_t body = root == std::string::npos ? root : piece_.find('>', root);
    const std::size_t end = piece_.rfind("</svg>");
    if (body == std::string::npos || end == std::string::npos || end < body) {
      throw ToolError("the SVG drawing of a page came out malformed");
    }
    write("<svg x=\"0\" y=\"" + number(top_) + "\" width=\"" + number(width_) + "\" height=\"" +
          number(piece_height_) + "\" viewBox=\"0 0 " + number(width_) + " " +
          number(piece_height_) + "\" overflow=\"hidden\">");
    std::map<std::string, std::string> glyph_names;
    const std::string kept =
        glyphs_.take_page(std::string_view(piece_).substr(body + 1, end - body - 1), glyph_names);
    const std::string prefix = "p" + std::to_string(++pieces_) + "-";
    write(with_names_renamed(kept, [&](std::string_view name) {
      const auto glyph = glyph_names.find(std::string(name));
      return glyph != glyph_names.end() ? glyph->second : prefix + std::string(name);
    }));
    write(text_.take_group());
    write("</svg>\n");
    top_ += piece_height_;
    piece_.clear();
    piece_height_ = 0;
    run_meter_.restart();
  }

  void write(const std::string& text) {
    sink_.write({reinterpret_cast<const unsigned char*>(text.data()), text.size()});
  }

  ByteSink& sink_;
  double width_;    // points
  double top_ = 0;  // of the piece in progress, in points down the strip
  std::string piece_;
  SvgTextLayer text_;  // before the context, which refers to it
  Surface surface_;
  Context cairo_;
  double piece_height_ = 0;
  RunMeter run_meter_;
  std::size_t pieces_ = 0;
  GlyphDefinitions glyphs_;
};

}  // namespace

std::unique_ptr<PageWriter> svg_writer(ByteSink& sink, const StripSize& size,
                                       const RunLimits& limits) {
  return std::make_unique<SvgWriter>(sink, size, limits);
}

}  // namespace cassette::output
