#pragma once

#include <iconv.h>
#include <locale.h>

#include <optional>
#include <string>
#include <string_view>

#include "services/values/text.h"

namespace cassette::make {

// UTF-8 text in the PC character set: every character that the set has as
// its code (é is 82 hex), every other one as iconv transliterates it to ASCII
// (ł is l, “ is "), "?" where it knows none. The set's control-code glyphs
// are not taken, since those codes would reach the printer as commands: such
// characters, and control characters, are transliterated too. In plain
// letters, the characters of the set's upper half are transliterated as well
// (é is e, ß is ss), for a printer that prints none of them.
class PcTranscoder {
 public:
  enum class Letters { pc, plain };
  explicit PcTranscoder(Letters letters = Letters::pc);
  ~PcTranscoder();
  PcTranscoder(const PcTranscoder&) = delete;
  PcTranscoder& operator=(const PcTranscoder&) = delete;

  struct Result {
    Text text;
    // Some character that the set lacks had to be transliterated.
    bool changed = false;
  };
  // The text must be UTF-8 (tracks::utf8_characters).
  Result convert(std::string_view utf8);

 private:
  std::string transliterated(char32_t character);

  // iconv transliterates by the rules of the thread's locale: a UTF-8 one
  // while it converts, whatever the process's locale is.
  Letters letters_;
  locale_t utf8_locale_;
  iconv_t to_ascii_;
};

}  // namespace cassette::make
