#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The PC character set (code page 437) against Unicode: the one table that
// the terminal and the file names on disk share.

namespace cassette {

// The glyph that the PC shows for a code. The control codes have their
// picture glyphs (01 is ☺, 1A is →, 7F is ⌂); 00 shows as a blank and FF as
// a no-break space.
char32_t pc_to_unicode(std::uint8_t code);

// The code whose glyph is the character, if the set has one.
std::optional<std::uint8_t> pc_from_unicode(char32_t character);

// A plain ASCII look-alike of the glyph, for a terminal without UTF-8.
char pc_to_ascii(std::uint8_t code);

// The glyphs of a text of PC codes, as UTF-8.
std::string pc_to_utf8(std::string_view text);

}  // namespace cassette
