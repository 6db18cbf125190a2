#include "platform/codec/pc_charset.h"

#include <array>
#include <string_view>

#include "platform/codec/utf8.h"

namespace cassette {

namespace {

// The glyph of every code as the PC's display adapter draws it.
constexpr std::array<char32_t, 256> glyphs = {
    U' ', U'☺', U'☻', U'♥', U'♦',  U'♣', U'♠', U'•',
    U'◘', U'○', U'◙', U'♂', U'♀',  U'♪', U'♫', U'☼',  // 00
    U'►', U'◄', U'↕', U'‼', U'¶',  U'§', U'▬', U'↨',
    U'↑', U'↓', U'→', U'←', U'∟',  U'↔', U'▲', U'▼',  // 10
    U' ', U'!', U'"', U'#', U'$',  U'%', U'&', U'\'',
    U'(', U')', U'*', U'+', U',',  U'-', U'.', U'/',  // 20
    U'0', U'1', U'2', U'3', U'4',  U'5', U'6', U'7',
    U'8', U'9', U':', U';', U'<',  U'=', U'>', U'?',  // 30
    U'@', U'A', U'B', U'C', U'D',  U'E', U'F', U'G',
    U'H', U'I', U'J', U'K', U'L',  U'M', U'N', U'O',  // 40
    U'P', U'Q', U'R', U'S', U'T',  U'U', U'V', U'W',
    U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',  // 50
    U'`', U'a', U'b', U'c', U'd',  U'e', U'f', U'g',
    U'h', U'i', U'j', U'k', U'l',  U'm', U'n', U'o',  // 60
    U'p', U'q', U'r', U's', U't',  U'u', U'v', U'w',
    U'x', U'y', U'z', U'{', U'|',  U'}', U'~', U'⌂',  // 70
    U'Ç', U'ü', U'é', U'â', U'ä',  U'à', U'å', U'ç',
    U'ê', U'ë', U'è', U'ï', U'î',  U'ì', U'Ä', U'Å',  // 80
    U'É', U'æ', U'Æ', U'ô', U'ö',  U'ò', U'û', U'ù',
    U'ÿ', U'Ö', U'Ü', U'¢', U'£',  U'¥', U'₧', U'ƒ',  // 90
    U'á', U'í', U'ó', U'ú', U'ñ',  U'Ñ', U'ª', U'º',
    U'¿', U'⌐', U'¬', U'½', U'¼',  U'¡', U'«', U'»',  // A0
    U'░', U'▒', U'▓', U'│', U'┤',  U'╡', U'╢', U'╖',
    U'╕', U'╣', U'║', U'╗', U'╝',  U'╜', U'╛', U'┐',  // B0
    U'└', U'┴', U'┬', U'├', U'─',  U'┼', U'╞', U'╟',
    U'╚', U'╔', U'╩', U'╦', U'╠',  U'═', U'╬', U'╧',  // C0
    U'╨', U'╤', U'╥', U'╙', U'╘',  U'╒', U'╓', U'╫',
    U'╪', U'┘', U'┌', U'█', U'▄',  U'▌', U'▐', U'▀',  // D0
    U'α', U'ß', U'Γ', U'π', U'Σ',  U'σ', U'µ', U'τ',
    U'Φ', U'Θ', U'Ω', U'δ', U'∞',  U'φ', U'ε', U'∩',  // E0
    U'≡', U'±', U'≥', U'≤', U'⌠',  U'⌡', U'÷', U'≈',
    U'°', U'∙', U'·', U'√', U'ⁿ',  U'²', U'■', U'\u00A0',  // F0
};

// Characters that the set's glyphs stand for besides their own: the PC drew
// E1 for both sharp s and beta, E6 for micro and mu, EA for Omega and ohm.
struct Alias {
  char32_t character;
  std::uint8_t code;
};
constexpr std::array<Alias, 3> aliases = {
    {{U'\u03B2', 0xE1}, {U'\u03BC', 0xE6}, {U'\u2126', 0xEA}}};

// A plain ASCII look-alike of every glyph.
constexpr std::string_view ascii_glyphs =
    " oo****.#o#mfdd*"   // 00
    "><|!PS_|^v><L-^v"   // 10
    " !\"#$%&'()*+,-./"  // 20
    "0123456789:;<=>?"   // 30
    "@ABCDEFGHIJKLMNO"   // 40
    "PQRSTUVWXYZ[\\]^_"  // 50
    "`abcdefghijklmno"   // 60
    "pqrstuvwxyz{|}~^"   // 70
    "CueaaaaceeeiiiAA"   // 80
    "EaAooouuyOUcLYPf"   // 90
    "aiounNao?--%%!<>"   // A0
    "###|++++++|+++++"   // B0
    "++++-++++++++=++"   // C0
    "+++++++++++#####"   // D0
    "aBGpSsutFOOd8fen"   // E0
    "=+><()/~o..vn2# ";  // F0
static_assert(ascii_glyphs.size() == 256);

}  // namespace

char32_t pc_to_unicode(std::uint8_t code) {
  return glyphs[code];
}

std::optional<std::uint8_t> pc_from_unicode(char32_t character) {
  // Code 00 only stands in for a blank, so a blank is always 20.
  for (int code = 1; code < 256; ++code) {
    if (glyphs[code] == character) {
      return static_cast<std::uint8_t>(code);
    }
  }
  for (const Alias& alias : aliases) {
    if (alias.character == character) {
      return alias.code;
    }
  }
  return std::nullopt;
}

char pc_to_ascii(std::uint8_t code) {
  return ascii_glyphs[code];
}

std::string pc_to_utf8(std::string_view text) {
  std::string utf8;
  for (const char byte : text) {
    append_utf8(utf8, pc_to_unicode(static_cast<std::uint8_t>(byte)));
  }
  return utf8;
}

}  // namespace cassette
