/*
 * Gathers the upper-half characters of all the planned labels and reports them in one notice, or
 * in none when there are none. Each character goes to one of two lists, by what the MX-80 table
 * prints for its code, and the lists then become the wording of the notice.
 */
#include "make/plan/mx80_notice.h"

#include <string>

#include "make/plan/label_lines.h"
#include "platform/codec/pc_charset.h"
#include "preview/printer/character_table.h"

namespace cassette::make {

namespace {

constexpr unsigned char upper_half = 0x80;

// The characters, each once in the order they come, as UTF-8 and apart.
class CharacterList {
 public:
  void add(char code) {
    if (codes_.find(code) == Text::npos) {
      codes_ += code;
    }
  }
  bool empty() const { return codes_.empty(); }
  std::string shown() const {
    std::string text;
    for (const char code : codes_) {
      text += (text.empty() ? "" : " ") + pc_to_utf8(Text(1, code));
    }
    return text;
  }

 private:
  Text codes_;
};

}  // namespace

void tell_mx80_characters(const std::vector<PlannedLabel>& labels,
                          output::Diagnostics& diagnostics) {
  CharacterList blank;
  CharacterList italic;
  for (const PlannedLabel& planned : labels) {
    for (const Text* line : label_lines(planned.label)) {
      for (const char code : *line) {
        // char may be signed: without the cast, code 82 hex would be -126 and be skipped as lower
        // half.
        if (static_cast<unsigned char>(code) < upper_half) {
          continue;
        }
        const auto printed =
            preview::printed_character(static_cast<unsigned char>(code), preview::Charset::mx80);
        (printed && printed->code != ' ' ? italic : blank).add(code);
      }
    }
  }
  if (blank.empty() && italic.empty()) {
    return;
  }
  std::string prints;
  if (!blank.empty()) {
    prints = "as nothing (" + blank.shown() + ")";
  }
  if (!italic.empty()) {
    // The " or " comes only after a first part, so one list alone reads as a plain phrase.
    prints += (prints.empty() ? "" : " or ") + std::string("in italics (") + italic.shown() + ")";
  }
  diagnostics.notice("", std::string(labels.size() == 1 ? "the label holds" : "the labels hold") +
                             " characters that an MX-80 prints " + prints +
                             ": a printer set to the PC 437 character table prints them; "
                             "--ascii stores plain letters for them");
}

}  // namespace cassette::make
