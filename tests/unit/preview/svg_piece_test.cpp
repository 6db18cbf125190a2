// What the installed cairo writes as SVG is what the SVG writer takes apart: a cairo upgrade
// that changes any of it fails here, saying which.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "output/cairo_handles.h"
#include "output/svg_piece.h"
#include "preview/layout/dot_matrix_face.h"
#include "preview/layout/ink_drawing.h"

namespace cassette::preview::testing {
namespace {

// A document of 100 by 50 points showing the characters in the dot-matrix font, drawn inside
// a clip that cuts them, as a page of the strip can be.
std::string document_showing(const std::string& characters) {
  // Declared outside the block because cairo completes the SVG only when the surface is finished.
  // Leaving the block destroys the context and then the surface, and the text is whole by the
  // return.
  std::string document;
  {
    const output::Surface surface = output::svg_piece_surface(document, 100, 50);
    const output::Context cairo(cairo_create(surface.get()));
    // Angles from 0 to 7 exceed a full turn of about 6.28, so this is a whole circle, reaching to
    // 22 points across and down.
    cairo_arc(cairo.get(), 10, 10, 12, 0, 7);
    cairo_clip(cairo.get());
    // From here on units are inches: the characters start at 0.1 inch, which is 7.2 points and
    // inside the circle. The clip above was set in points, before the scale.
    cairo_scale(cairo.get(), 72, 72);
    draw_characters(cairo.get(), 0.1, 0.1, characters, Style{});
    // A cairo context keeps its first error, so one check after the last call covers the calls
    // before it.
    output::check(cairo_status(cairo.get()));
  }
  return document;
}

// Returns what the first parenthesised group matched, so a pattern has to contain one.
std::vector<std::string> all_of(const std::string& text, const std::string& pattern) {
  std::vector<std::string> found;
  // Needs a name of its own: the iterators keep a pointer to the expression, which must outlive
  // the loop.
  const std::regex expression(pattern);
  for (auto match = std::sregex_iterator(text.begin(), text.end(), expression);
       match != std::sregex_iterator(); ++match) {
    found.push_back((*match)[1]);
  }
  return found;
}

// The drawing of each glyph shown, in the order the characters are shown.
std::vector<std::string> drawings_shown(std::string_view body) {
  std::map<std::string, std::string, std::less<>> drawings;
  for (auto glyph = output::next_svg_glyph(body, 0); glyph;
       glyph = output::next_svg_glyph(body, glyph->end)) {
    // The glyph definitions are gathered first, by name, so that the uses can then be resolved in
    // their own order.
    drawings.emplace(glyph->name, glyph->drawing);
  }
  std::vector<std::string> shown;
  for (const std::string& name : all_of(std::string(body), R"re(<use xlink:href="#([^"]*)")re")) {
    const auto drawing = drawings.find(name);
    EXPECT_NE(drawing, drawings.end())
        << "a character shows glyph " << name << ", which no symbol defines";
    // An unknown glyph still takes a place, as an empty drawing, so later entries keep the index
    // of their character.
    shown.push_back(drawing == drawings.end() ? std::string() : drawing->second);
  }
  return shown;
}

TEST(SvgPieceTest, TheRootIsInPointsAndItsBodyIsFound) {
  const std::string document = document_showing("A");
  EXPECT_NE(document.find(R"(width="100pt" height="50pt" viewBox="0 0 100 50" version="1.1">)"),
            std::string::npos)
      << "the root no longer states a size in points and a user unit of a point:\n"
      << document.substr(0, 300);
  // The body is a view into document, which must stay alive and unchanged while it is used.
  const std::string_view body = output::svg_piece_body(document);
  EXPECT_TRUE(body.starts_with("\n<defs>")) << "the root's start tag is not ended where read";
  EXPECT_EQ(body.find("<svg"), std::string_view::npos) << "the document nests svg elements";
  EXPECT_TRUE(document.ends_with(std::string(body) + "</svg>\n"))
      << "the root does not end the document";
}

// The two texts meet A and B in opposite order, so glyph names that depend on order of appearance
// may differ between the documents while the drawings must not. A is at 0 and 2 in the first and
// at 1 in the second.
TEST(SvgPieceTest, EachGlyphIsASymbolWhoseDrawingIsTheSameInEveryDocument) {
  const std::string first = document_showing("ABA");
  const std::string second = document_showing("BA");
  const std::vector<std::string> first_shown = drawings_shown(output::svg_piece_body(first));
  const std::vector<std::string> second_shown = drawings_shown(output::svg_piece_body(second));
  ASSERT_EQ(first_shown.size(), 3u) << "the characters are not each a use of a glyph";
  ASSERT_EQ(second_shown.size(), 2u);
  EXPECT_EQ(first_shown[0], first_shown[2]) << "one character shows two drawings";
  EXPECT_NE(first_shown[0], first_shown[1]) << "two characters show one drawing";
  EXPECT_EQ(first_shown[0], second_shown[1]) << "a glyph's drawing depends on its document";
  EXPECT_EQ(first_shown[1], second_shown[0]) << "a glyph's drawing depends on its document";
  for (const std::string& drawing : first_shown) {
    EXPECT_FALSE(drawing.empty());
    // A drawing that referred to another element by name would stop working when placed in a
    // different document.
    EXPECT_EQ(drawing.find_first_of("#"), std::string::npos)
        << "a glyph's drawing refers to a name: " << drawing;
    EXPECT_EQ(drawing.find("<symbol"), std::string::npos) << "glyphs are nested";
  }
  // Three characters but two distinct ones: the second A must reuse the first A's symbol.
  EXPECT_EQ(all_of(first, "(<symbol)").size(), 2u) << "a glyph is defined twice, or not as read";
}

TEST(SvgPieceTest, EveryNameIsRenamed) {
  const std::string document = document_showing("AB");
  const std::string renamed = output::with_svg_names_renamed(
      output::svg_piece_body(document),
      [](std::string_view name) { return "p1-" + std::string(name); });
  const std::vector<std::string> defined = all_of(renamed, R"re(\bid="([^"]*)")re");
  // A reference ends at a quote, a closing parenthesis or a space, which covers both href="#name"
  // and url(#name).
  const std::vector<std::string> referred = all_of(renamed, R"re(#([^"')\s]*))re");
  EXPECT_FALSE(referred.empty());
  // Without a url(#) in the input, the checks below would pass without having tried that form of
  // reference.
  EXPECT_FALSE(all_of(document, "(url\\(#)").empty()) << "the clip is not referred to by url(#)";
  const std::set<std::string> names(defined.begin(), defined.end());
  for (const std::string& name : defined) {
    EXPECT_TRUE(name.starts_with("p1-")) << "a name is defined in a form not renamed: " << name;
  }
  // Definitions and references must be renamed alike: a reference left as it was would match none
  // of the prefixed names.
  for (const std::string& name : referred) {
    EXPECT_TRUE(names.contains(name)) << "a name is referred to in a form not renamed: " << name;
  }
}

}  // namespace
}  // namespace cassette::preview::testing
