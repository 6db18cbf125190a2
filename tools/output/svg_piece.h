// A piece of the SVG strip as cairo writes it, a document of its own. Everything the SVG writer
// assumes of what cairo writes is here: the surface is made here, pinned to the SVG version and
// unit whose form the rest reads.
#pragma once

#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "output/cairo_handles.h"

namespace cassette::output {

// A cairo SVG surface appending its document to text, of the size given in points, its user
// unit a point: SVG 1.1, whatever this cairo writes by default.
Surface svg_piece_surface(std::string& text, double width, double height);

// What lies inside the document's root element, to be nested in another; throws ToolError
// when the document is not of the form cairo writes.
std::string_view svg_piece_body(std::string_view document);

// A glyph's definition in a body: cairo defines each glyph a document uses once, as a symbol
// whose drawing refers to no other name, so a drawing means the same in every document.
struct SvgGlyph {
  std::size_t start = 0;  // of the definition's element
  std::size_t end = 0;    // just past it
  std::string_view name;
  std::string_view drawing;
};

// The first glyph defined in body at or after `at`.
std::optional<SvgGlyph> next_svg_glyph(std::string_view body, std::size_t at);

// The body with every name it defines or refers to given by rename, so that the names of
// several documents stay apart in one.
template <typename Rename>
std::string with_svg_names_renamed(std::string_view body, const Rename& rename) {
  std::string result;
  result.reserve(body.size());
  // The only forms cairo writes a name in, each ended by a quote or a parenthesis.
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

}  // namespace cassette::output
