/*
 * Checks the PC character set in three directions: code to Unicode glyph, Unicode back to code,
 * and code to a plain ASCII look-alike. A round trip over the codes shows that the two Unicode
 * directions agree, and a list of fixed pairs shows that they agree on the right glyphs.
 */
#include "platform/codec/pc_charset.h"

#include <gtest/gtest.h>

#include <set>

namespace cassette::testing {
namespace {

TEST(PcCharset, EveryCodeButTheBlankStandInComesBackFromItsGlyph) {
  std::set<char32_t> glyphs;
  // Starts at 1 because code 0 shows as a blank too, and a blank must come back as 0x20.
  for (int code = 1; code < 256; ++code) {
    const char32_t glyph = pc_to_unicode(static_cast<std::uint8_t>(code));
    EXPECT_EQ(pc_from_unicode(glyph), code) << "code " << code;
    glyphs.insert(glyph);
  }
  EXPECT_EQ(glyphs.size(), 255u);  // no two codes share a glyph
}

TEST(PcCharset, NamedGlyphs) {
  struct Named {
    std::uint8_t code;
    char32_t glyph;
  };
  // The round trip would still pass if two glyphs were swapped; these pairs would not.
  for (const Named& named : {Named{0x00, U' '},      Named{0x01, U'\u263A'}, Named{0x07, U'\u2022'},
                             Named{0x0D, U'\u266A'}, Named{0x1A, U'\u2192'}, Named{0x1B, U'\u2190'},
                             Named{0x20, U' '},      Named{0x41, U'A'},      Named{0x7E, U'~'},
                             Named{0x7F, U'\u2302'}, Named{0x80, U'\u00C7'}, Named{0x82, U'\u00E9'},
                             Named{0x9E, U'\u20A7'}, Named{0xB3, U'\u2502'}, Named{0xC9, U'\u2554'},
                             Named{0xDB, U'\u2588'}, Named{0xE1, U'\u00DF'}, Named{0xE6, U'\u00B5'},
                             Named{0xF9, U'\u2219'}, Named{0xFA, U'\u00B7'}, Named{0xFE, U'\u25A0'},
                             Named{0xFF, U'\u00A0'}}) {
    EXPECT_EQ(pc_to_unicode(named.code), named.glyph) << "code " << int{named.code};
  }
}

TEST(PcCharset, CharactersOutsideTheSet) {
  EXPECT_EQ(pc_from_unicode(U'\u20AC'), std::nullopt);  // euro sign
  // Code 0 has a glyph, but the NUL character has no code.
  EXPECT_EQ(pc_from_unicode(U'\0'), std::nullopt);
  // One way only: 0xE1 itself gives the sharp s.
  EXPECT_EQ(pc_from_unicode(U'\u03B2'), 0xE1);  // beta shares the sharp s
}

TEST(PcCharset, AsciiLookAlikes) {
  for (int code = 0x20; code < 0x7F; ++code) {
    EXPECT_EQ(pc_to_ascii(static_cast<std::uint8_t>(code)), static_cast<char>(code));
  }
  // Control codes, 0x7F and the upper half must also end up as printable ASCII, between 0x20 and
  // 0x7E.
  for (int code = 0; code < 256; ++code) {
    const char shown = pc_to_ascii(static_cast<std::uint8_t>(code));
    EXPECT_TRUE(shown >= 0x20 && shown < 0x7F) << "code " << code;
  }
  const std::string box = {pc_to_ascii(0xC9), pc_to_ascii(0xCD), pc_to_ascii(0xBB),
                           pc_to_ascii(0xBA), pc_to_ascii(0xB0), pc_to_ascii(0x82)};
  EXPECT_EQ(box, "+=+|#e");
}

}  // namespace
}  // namespace cassette::testing
