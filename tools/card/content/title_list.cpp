/*
 * Cuts the packed lines of a label back into titles by counting: the number that starts a line
 * fixes the number that has to come next, and the line is split only there. Blank lines give
 * nothing, and a line without a starting number becomes one title as it stands.
 */
#include "card/content/title_list.h"

#include <cctype>
#include <optional>
#include <string>

namespace cassette::card {
namespace {

constexpr std::string_view blanks_around = " \t";

std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(blanks_around);
  if (first == std::string_view::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(blanks_around) - first + 1);
}

// The number that starts text, followed by ". " or by the end of it.
std::optional<unsigned long> leading_number(std::string_view text) {
  std::size_t digits = 0;
  // At nine digits the value is at most 999999999, which stoul can hold even where unsigned long
  // has 32 bits. A tenth digit then stands where the dot should be, and the text counts as
  // unnumbered.
  while (digits < text.size() && digits < 9 &&
         std::isdigit(static_cast<unsigned char>(text[digits]))) {
    ++digits;
  }
  if (digits == 0 || digits == text.size() || text[digits] != '.' ||
      (digits + 1 < text.size() && text[digits + 1] != ' ')) {
    return std::nullopt;
  }
  return std::stoul(std::string(text.substr(0, digits)));
}

}  // namespace

std::vector<Title> titles_of(const LabelRecord& label) {
  std::vector<Title> titles;
  for (const Text& packed : label.lines) {
    std::string_view line = trimmed(packed);
    if (line.empty()) {
      continue;
    }
    std::optional<unsigned long> number = leading_number(line);
    if (!number) {
      titles.push_back({{}, Text(line)});
      continue;
    }
    // For "1. Alpha  2. Beta" this takes off "1.", finds "  2. " at position 6, stores "Alpha" and
    // goes on with "2. Beta".
    while (number) {
      const std::string digits = std::to_string(*number);
      line.remove_prefix(digits.size() + 1);
      const std::string next = "  " + std::to_string(*number + 1) + ". ";
      std::size_t end = line.find(next);
      // Trimming took the blank after a last number without text, so "1. Alpha  2." is matched by
      // its end and gives an empty title 2.
      if (end == std::string_view::npos && line.ends_with(next.substr(0, next.size() - 1))) {
        end = line.size() - (next.size() - 1);
      }
      titles.push_back({digits, Text(trimmed(line.substr(0, end)))});
      if (end == std::string_view::npos) {
        break;
      }
      line.remove_prefix(end + 2);
      number = *number + 1;
    }
  }
  return titles;
}

Text numbered(const Title& title) {
  return title.number.empty() ? title.text : title.number + ". " + title.text;
}

}  // namespace cassette::card
