/*
 * Turns UTF-8 into label text, reporting trouble to the shared diagnostics under the caller's
 * `where` or `what`. Lines go through the conversion and then the fitting; titles are only
 * converted here, and stay in three parts.
 */
#include "make/plan/label_texts.h"

#include "make/plan/label_fit.h"
#include "platform/codec/pc_charset.h"
#include "tracks/utf8_text.h"

namespace cassette::make {

Text LabelTexts::pc_text(const std::string& utf8, const std::string& where) {
  if (!tracks::utf8_characters(utf8)) {
    diagnostics_.problem(where, "not UTF-8 text");
    return {};
  }
  const PcTranscoder::Result converted = transcoder_.convert(utf8);
  if (converted.changed) {
    diagnostics_.notice(where, "\"" + utf8 + "\" has characters the PC character set lacks: " +
                                   "written as \"" + pc_to_utf8(converted.text) + "\"");
  }
  return converted.text;
}

TitleParts LabelTexts::pc_title(const FormattedTitle& title, const std::string& where) {
  // Converting the whole first checks the UTF-8 and gives at most one notice; the parts below go
  // straight to the transcoder, which reports nothing itself. An empty result covers both an empty
  // title and a refused one.
  const Text whole = pc_text(title.text, where);
  if (whole.empty()) {
    return {};
  }
  // Each character is converted on its own, so the parts convert as the whole does.
  const std::string_view text = title.text;
  return {
      transcoder_.convert(text.substr(0, title.artist_begin)).text,
      transcoder_.convert(text.substr(title.artist_begin, title.artist_end - title.artist_begin))
          .text,
      transcoder_.convert(text.substr(title.artist_end)).text};
}

Text LabelTexts::fitted_line(const std::string& utf8, int longest, const std::string& what) {
  return fit_line(pc_text(utf8, what), longest, what, shorten_, diagnostics_).value_or(Text{});
}

}  // namespace cassette::make
