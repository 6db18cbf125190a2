/*
 * Makes the surface that streams a cairo SVG document into a caller's string, and cuts that
 * document up by plain text search. The views returned point into the text searched, so it must
 * outlive them.
 */
#include "output/svg_piece.h"

#include <cairo-svg.h>

#include "output/tool_error.h"

namespace cassette::output {
namespace {

constexpr std::size_t npos = std::string_view::npos;

cairo_status_t append_to_string(void* text, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(text)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

Surface svg_piece_surface(std::string& text, double width, double height) {
  // The surface keeps the address of text, so the string must stay in place until the surface is
  // finished; only then is the document whole.
  Surface surface(cairo_svg_surface_create_for_stream(append_to_string, &text, width, height));
  cairo_svg_surface_restrict_to_version(surface.get(), CAIRO_SVG_VERSION_1_1);
  cairo_svg_surface_set_document_unit(surface.get(), CAIRO_SVG_UNIT_PT);
  check(cairo_surface_status(surface.get()));
  return surface;
}

std::string_view svg_piece_body(std::string_view document) {
  const std::size_t root = document.find("<svg");
  const std::size_t body = root == npos ? root : document.find('>', root);
  // Searching from the back finds the root's own closing tag, even when the body holds nested svg
  // elements.
  const std::size_t end = document.rfind("</svg>");
  if (body == npos || end == npos || end < body) {
    throw ToolError("the SVG drawing of a page came out malformed");
  }
  return document.substr(body + 1, end - body - 1);
}

std::optional<SvgGlyph> next_svg_glyph(std::string_view body, std::size_t at) {
  static constexpr std::string_view id = "id=\"";
  static constexpr std::string_view closing = "</symbol>";
  const std::size_t start = body.find("<symbol", at);
  const std::size_t name = start == npos ? start : body.find(id, start);
  const std::size_t name_end = name == npos ? name : body.find('"', name + id.size());
  // Each search starts from the last one's match and npos is handed down the chain, so the single
  // test of end covers a symbol cut short anywhere.
  const std::size_t drawing = name_end == npos ? name_end : body.find('>', name_end);
  const std::size_t end = drawing == npos ? drawing : body.find(closing, drawing);
  if (end == npos) {
    return std::nullopt;
  }
  return SvgGlyph{start, end + closing.size(),
                  body.substr(name + id.size(), name_end - name - id.size()),
                  body.substr(drawing + 1, end - drawing - 1)};
}

}  // namespace cassette::output
