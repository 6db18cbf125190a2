#include "make/plan/label_fit.h"

#include <algorithm>

#include "labelfile/title_table.h"
#include "platform/codec/pc_charset.h"

namespace cassette::make {

namespace {

std::string characters(int count) {
  return std::to_string(count) + (count == 1 ? " character" : " characters");
}

std::string quoted(const Text& text) {
  return "\"" + pc_to_utf8(text) + "\"";
}

Text numbered(int number, const Text& title) {
  return number_title(integer_to_number(number), title);
}

std::vector<Text> numbered_titles(const std::vector<Text>& titles) {
  std::vector<Text> all;
  for (const Text& title : titles) {
    all.push_back(numbered(static_cast<int>(all.size()) + 1, title));
  }
  return all;
}

// The longest title that number `number` can have on a line of its own.
int longest_title(int number) {
  return label_line_width - text_length(numbered(number, ""));
}

// The index of the first title that the six lines leave out.
std::size_t first_left_out(const std::vector<Text>& numbered, const std::vector<Text>& lines) {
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

void tell_cuts(const SideTitles& side, const std::vector<Text>& before,
               output::Diagnostics& diagnostics) {
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (before[i] != side.titles[i]) {
      diagnostics.notice(side.origins[i], "shortened to fit the label: " + quoted(before[i]) +
                                              " is " + quoted(side.titles[i]));
    }
  }
}

// Cuts each title that is too long for its number; false after a problem.
bool fit_each_title(SideTitles& side, bool shorten, output::Diagnostics& diagnostics) {
  bool fits = true;
  for (std::size_t i = 0; i < side.titles.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    const int over = text_length(side.titles[i]) - longest_title(number);
    if (over <= 0) {
      continue;
    }
    if (shorten) {
      side.titles[i] = cut_at_word(side.titles[i], longest_title(number));
    } else {
      diagnostics.problem(side.origins[i], "title " + std::to_string(number) + " is " +
                                               characters(over) +
                                               " too long for the label (at most " +
                                               std::to_string(longest_title(number)) + ")");
      fits = false;
    }
  }
  return fits;
}

}  // namespace

Text cut_at_word(const Text& text, int longest) {
  if (text_length(text) <= longest) {
    return text;
  }
  const auto limit = static_cast<std::size_t>(std::max(longest, 0));
  Text kept = text.substr(0, limit);
  if (text[limit] != ' ') {
    if (const auto blank = kept.rfind(' '); blank != Text::npos) {
      kept.resize(blank);
    }
  }
  kept.erase(kept.find_last_not_of(" -") + 1);
  return kept.empty() ? text.substr(0, limit) : kept;
}

std::optional<LabelLines> fit_titles(SideTitles& side, bool shorten,
                                     output::Diagnostics& diagnostics) {
  if (side.titles.size() > title_table_size) {
    diagnostics.problem(side.side, std::to_string(side.titles.size()) +
                                       " titles, and a label holds at most " +
                                       std::to_string(title_table_size));
    return std::nullopt;
  }
  const std::vector<Text> before = side.titles;
  if (!fit_each_title(side, shorten, diagnostics)) {
    return std::nullopt;
  }
  std::vector<Text> lines = title_lines(numbered_titles(side.titles));
  while (shorten && lines.size() > label_line_count) {
    Text& longest = *std::ranges::max_element(side.titles, {}, &Text::size);
    longest = cut_at_word(longest, text_length(longest) - 1);
    lines = title_lines(numbered_titles(side.titles));
  }
  if (lines.size() > label_line_count) {
    const std::vector<Text> all = numbered_titles(side.titles);
    const std::size_t first = first_left_out(all, lines);
    const std::size_t over = lines.size() - label_line_count;
    diagnostics.problem(side.origins[first],
                        "title " + std::to_string(first + 1) + " " + quoted(side.titles[first]) +
                            " is the first that does not fit on " + side.side +
                            ": its titles need " + std::to_string(lines.size()) + " lines, " +
                            std::to_string(over) + " more than the label's 6");
    return std::nullopt;
  }
  tell_cuts(side, before, diagnostics);
  return pack_titles(numbered_titles(side.titles));
}

std::optional<Text> fit_line(const Text& text, int longest, const std::string& what, bool shorten,
                             output::Diagnostics& diagnostics) {
  const int over = text_length(text) - longest;
  if (over <= 0) {
    return text;
  }
  if (!shorten) {
    diagnostics.problem(what, characters(over) + " too long for the label (at most " +
                                  std::to_string(longest) + ")");
    return std::nullopt;
  }
  Text cut = cut_at_word(text, longest);
  diagnostics.notice(what, "shortened to fit the label: " + quoted(text) + " is " + quoted(cut));
  return cut;
}

}  // namespace cassette::make
