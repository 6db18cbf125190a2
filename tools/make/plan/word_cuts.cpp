#include "make/plan/word_cuts.h"

#include <algorithm>
#include <array>
#include <vector>

namespace cassette::make {

namespace {

// The words that need the word after them, in lower case.
constexpr std::array<std::string_view, 40> joining_words = {
    "a",    "an",   "the", "of",    "and",  "or",   "nor",   "but", "to",  "in",
    "on",   "at",   "for", "with",  "from", "by",   "is",    "are", "as",  "into",
    "onto", "than", "via", "vs",    "vs.",  "feat", "feat.", "ft",  "ft.", "featuring",
    "my",   "your", "our", "their", "its",  "mr.",  "mrs.",  "dr.", "'n'", "n'"};

// Marks that join what stands on either side of them.
constexpr std::string_view joining_marks = "-&+/,;:";

// Marks that may not end a text after a cut.
constexpr std::string_view trailing_marks = " ,;:";

std::string lower(std::string_view word) {
  std::string lowered(word);
  std::ranges::transform(lowered, lowered.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  return lowered;
}

std::size_t first_word_end(const Text& text) {
  return std::min(text.find(' ', text.find_first_not_of(' ')), text.size());
}

// Without the end that needs what was cut after it, keeping the first word; nothing when the
// first word itself would end it so.
std::optional<Text> without_dangling_end(Text text) {
  const std::size_t first_end = first_word_end(text);
  for (;;) {
    if (const std::size_t end = text.find_last_not_of(trailing_marks); end != Text::npos) {
      text.erase(end + 1);
    }
    const std::size_t blank = text.rfind(' ');
    const std::size_t last = blank == Text::npos ? 0 : blank + 1;
    if (!needs_next_word(std::string_view(text).substr(last))) {
      return text;
    }
    if (last < first_end) {
      return std::nullopt;
    }
    text.erase(blank);
  }
}

}  // namespace

bool needs_next_word(std::string_view word) {
  return (!word.empty() && word.find_first_not_of(joining_marks) == std::string_view::npos) ||
         std::ranges::find(joining_words, lower(word)) != joining_words.end();
}

std::optional<Text> without_last_word(const Text& text) {
  const std::size_t first_end = first_word_end(text);
  const std::size_t blank = text.find_last_of(' ', text.find_last_not_of(' '));
  if (blank == Text::npos || blank < first_end) {
    return std::nullopt;
  }
  return without_dangling_end(text.substr(0, blank));
}

Text without_brackets(const Text& text) {
  Text kept;
  std::vector<char> closing;
  std::size_t group_start = 0;
  bool dropped = false;
  for (const char c : text) {
    const bool closes = !closing.empty() && c == closing.back();
    if (c == '(' || c == '[') {
      group_start = closing.empty() ? kept.size() : group_start;
      closing.push_back(c == '(' ? ')' : ']');
    } else if (closes) {
      closing.pop_back();
    }
    kept += c;
    if (closes && closing.empty() && group_start > 0 && kept.find_first_not_of(' ') < group_start) {
      // A whole group closed after the first word: it goes with the blanks before it.
      kept.erase(kept.find_last_not_of(' ', group_start - 1) + 1);
      dropped = true;
    }
  }
  if (!dropped) {
    return text;
  }
  return without_dangling_end(kept).value_or(kept);
}

Text cut_at_word(const Text& text, int longest) {
  const auto limit = static_cast<std::size_t>(std::max(longest, 0));
  Text cut = text;
  while (cut.size() > limit) {
    const std::optional<Text> shorter = without_last_word(cut);
    if (!shorter) {
      cut = cut.substr(0, first_word_end(cut));
      return cut.substr(0, std::min(cut.size(), limit));
    }
    cut = *shorter;
  }
  return cut;
}

}  // namespace cassette::make
