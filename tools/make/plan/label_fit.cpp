/*
 * Decides whether a side's titles, or a single line of text, fit on the label, and words the
 * messages when they do not. The titles pass three tests in turn: their number, the length of each
 * one, and the lines they fill together once numbered. The first test that fails reports its
 * problem and ends with no result, so a caller gets either everything packed or nothing. With
 * shorten on, cuts are made before the lengths are tested, and are told as notices only once all
 * the titles fit.
 */
#include "make/plan/label_fit.h"

#include <algorithm>

#include "labelfile/title_table.h"
#include "make/plan/title_room.h"
#include "make/plan/word_cuts.h"
#include "platform/codec/pc_charset.h"

namespace cassette::make {

namespace {

std::string characters(int count) {
  return std::to_string(count) + (count == 1 ? " character" : " characters");
}

// The text is in the PC character set, so it is converted before it goes into a message.
std::string quoted(const Text& text) {
  return "\"" + pc_to_utf8(text) + "\"";
}

// The index of the first title that the six lines leave out.
std::size_t first_left_out(const std::vector<Text>& numbered, const std::vector<Text>& lines) {
  // Call this only when there are more than label_line_count lines: the loops check no bounds and
  // rely on a title being left out. Characters are counted, not lines: if the kept lines hold 120
  // and the numbered titles have 50, 60 and 40, the first two end at 110 and the third would reach
  // 150, so the index is 2. A title cut off partway counts as left out.
  std::size_t kept = 0;
  for (std::size_t line = 0; line < label_line_count; ++line) {
    kept += lines[line].size();
  }
  std::size_t index = 0;
  for (std::size_t length = 0; length + numbered[index].size() <= kept; ++index) {
    length += numbered[index].size();
  }
  return index;
}

// "; try A, B or C", from the remedies that are not empty; nothing for none.
std::string what_to_try(const std::vector<std::string>& remedies) {
  // Empty remedies are dropped first, so that the commas and the "or" are placed by what is really
  // offered. Three give "; try A, B or C", and one gives "; try A".
  std::vector<std::string> given;
  std::ranges::copy_if(remedies, std::back_inserter(given),
                       [](const std::string& remedy) { return !remedy.empty(); });
  std::string offer;
  for (std::size_t i = 0; i < given.size(); ++i) {
    offer += (i == 0 ? "; try " : i + 1 == given.size() ? " or " : ", ") + given[i];
  }
  return offer;
}

// What the user may do that this run did not: shorten, and leave the artists out.
std::vector<std::string> remedies_of(const SideTitles& side, bool shorten) {
  // A run that already shortens has neither of these left to try; fit_titles may still add the
  // side's own remedy.
  if (shorten) {
    return {};
  }
  const bool artists = std::ranges::any_of(
      side.titles, [](const TitleParts& title) { return !title.artist.empty(); });
  // Leaving the artists out helps only if some title has one; the empty string is dropped by
  // what_to_try.
  return {"--shorten", artists ? "--title-format '{title}'" : ""};
}

// The two lists and side.origins run in parallel, one entry for each title in the same order.
void tell_cuts(const SideTitles& side, const std::vector<Text>& before,
               const std::vector<Text>& after, output::Diagnostics& diagnostics) {
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (before[i] != after[i]) {
      diagnostics.notice(side.origins[i], "shortened to fit the label: " + quoted(before[i]) +
                                              " is " + quoted(after[i]));
    }
  }
}

// Tells each title that is too long for its number; false when there is one.
bool each_title_fits(const SideTitles& side, const std::vector<Text>& titles,
                     const std::string& remedies, output::Diagnostics& diagnostics) {
  // Goes on after the first title that is too long, so that one run tells them all.
  bool fits = true;
  for (std::size_t i = 0; i < titles.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    // The limit depends on the title's number, counted from 1. With a limit of 30, a title of 33
    // characters is told as 3 too long.
    const int over = text_length(titles[i]) - longest_title(number);
    if (over > 0) {
      diagnostics.problem(side.origins[i],
                          "title " + std::to_string(number) + " is " + characters(over) +
                              " too long for the label (at most " +
                              std::to_string(longest_title(number)) + ")" + remedies);
      fits = false;
    }
  }
  return fits;
}

}  // namespace

std::optional<FittedTitles> fit_titles(const SideTitles& side, bool shorten,
                                       output::Diagnostics& diagnostics) {
  // Comes first because shortening cuts words but never removes a title.
  if (side.titles.size() > title_table_size) {
    diagnostics.problem(side.side, std::to_string(side.titles.size()) +
                                       " titles, and a label holds at most " +
                                       std::to_string(title_table_size));
    return std::nullopt;
  }
  std::vector<Text> before;
  std::ranges::transform(side.titles, std::back_inserter(before), whole_title);
  // shorten_to_fit works on its own copy, so side and before keep the full titles for tell_cuts to
  // compare.
  const std::vector<Text> titles = shorten ? shorten_to_fit(side.titles) : before;
  std::vector<std::string> remedies = remedies_of(side, shorten);
  if (!each_title_fits(side, titles, what_to_try(remedies), diagnostics)) {
    return std::nullopt;
  }
  const std::vector<Text> numbered = numbered_titles(titles);
  const std::vector<Text> lines = title_lines(numbered);
  // Titles that each fit their number can still fill too many lines together. Eight lines, for
  // example, are told as 2 more than the label's 6.
  if (lines.size() > label_line_count) {
    const std::size_t first = first_left_out(numbered, lines);
    const std::size_t over = lines.size() - label_line_count;
    // Added only now, so it is offered for too many lines but not for a single title that is too
    // long.
    remedies.push_back(side.other_remedy);
    diagnostics.problem(side.origins[first],
                        "title " + std::to_string(first + 1) + " " + quoted(titles[first]) +
                            " is the first that does not fit on " + side.side +
                            (shorten ? ", even shortened" : "") + ": its titles need " +
                            std::to_string(lines.size()) + " lines, " + std::to_string(over) +
                            " more than the label's 6" + what_to_try(remedies));
    return std::nullopt;
  }
  tell_cuts(side, before, titles, diagnostics);
  // The packed form is made from the numbered titles, while the titles returned beside it carry no
  // numbers.
  return FittedTitles{pack_titles(numbered), titles};
}

// A text of exactly the longest length is returned unchanged. A longer one is a problem and gives
// no result, unless shorten is on: then it is cut and a notice shows both forms.
std::optional<Text> fit_line(const Text& text, int longest, const std::string& what, bool shorten,
                             output::Diagnostics& diagnostics) {
  const int over = text_length(text) - longest;
  if (over <= 0) {
    return text;
  }
  if (!shorten) {
    diagnostics.problem(what, characters(over) + " too long for the label (at most " +
                                  std::to_string(longest) + ")" + what_to_try({"--shorten"}));
    return std::nullopt;
  }
  Text cut = cut_at_word(text, longest);
  diagnostics.notice(what, "shortened to fit the label: " + quoted(text) + " is " + quoted(cut));
  return cut;
}

}  // namespace cassette::make
