/*
 * Converts UTF-8 one character at a time: a character with a printable PC code is stored as that
 * code, any other is transliterated. The locale and the iconv descriptor are opened once by the
 * constructor, held until the destructor, and shared by the conversions between.
 */
#include "make/plan/pc_text.h"

#include <array>
#include <stdexcept>

#include "platform/codec/pc_charset.h"
#include "platform/codec/utf8.h"
#include "tracks/utf8_text.h"

namespace cassette::make {

namespace {

constexpr std::uint8_t upper_half = 0x80;

bool is_printable_code(std::uint8_t code) {
  return code >= 0x20 && code != 0x7F;
}

}  // namespace

PcTranscoder::PcTranscoder(Letters letters)
    : letters_(letters), utf8_locale_(newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr)) {
  if (utf8_locale_ == nullptr) {
    throw std::runtime_error("no C.UTF-8 locale to transliterate in");
  }
  to_ascii_ = iconv_open("ASCII//TRANSLIT", "UTF-8");
  if (to_ascii_ == reinterpret_cast<iconv_t>(-1)) {
    // The destructor does not run when the constructor throws, so the locale is freed here.
    freelocale(utf8_locale_);
    throw std::runtime_error("iconv cannot transliterate UTF-8 to ASCII");
  }
}

PcTranscoder::~PcTranscoder() {
  iconv_close(to_ascii_);
  freelocale(utf8_locale_);
}

PcTranscoder::Result PcTranscoder::convert(std::string_view utf8) {
  Result result;
  for (const char32_t character : tracks::utf8_characters(utf8).value_or(std::u32string{})) {
    const std::optional<std::uint8_t> code = pc_from_unicode(character);
    const bool in_set = code && is_printable_code(*code) && character >= 0x20;
    if (in_set && (letters_ == Letters::pc || *code < upper_half)) {
      result.text += static_cast<char>(*code);
    } else {
      result.text += transliterated(character);
      // Plain letters alone do not count as a change: é is in the set, so with Letters::plain it
      // becomes ASCII and `changed` stays as it was.
      result.changed = result.changed || !in_set;
    }
  }
  return result;
}

std::string PcTranscoder::transliterated(char32_t character) {
  if (character < 0x20 || character == 0x7F) {
    return " ";
  }
  std::string in;
  append_utf8(in, character);
  std::array<char, 32> out{};
  char* in_next = in.data();
  std::size_t in_left = in.size();
  char* out_next = out.data();
  std::size_t out_left = out.size();
  // Swapped only around the iconv calls, so the caller's thread keeps its own locale. The call
  // with null buffers clears state left by an earlier character that failed.
  const locale_t saved = uselocale(utf8_locale_);
  iconv(to_ascii_, nullptr, nullptr, nullptr, nullptr);
  const std::size_t done = iconv(to_ascii_, &in_next, &in_left, &out_next, &out_left);
  uselocale(saved);
  std::string ascii(out.data(), out_next);
  // A positive count from iconv marks inexact conversions, which are wanted here; only -1 or no
  // output gives "?".
  if (done == static_cast<std::size_t>(-1) || ascii.empty()) {
    return "?";
  }
  // Only what the PC set prints: a control byte from iconv is a blank.
  for (char& c : ascii) {
    if (!is_printable_code(static_cast<std::uint8_t>(c))) {
      c = ' ';
    }
  }
  return ascii;
}

}  // namespace cassette::make
