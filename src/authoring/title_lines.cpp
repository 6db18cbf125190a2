#include "authoring/title_lines.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

namespace cassette {

namespace {

// More digits than any title's number has, and fewer than overflow.
constexpr std::size_t most_number_digits = 9;

struct LeadingNumber {
  long number;
  std::size_t digits;
};

// The number that starts the line, when ". " or the line's end follows it.
std::optional<LeadingNumber> leading_number(std::string_view line) {
  std::size_t digits = 0;
  while (digits < line.size() && digits < most_number_digits && line[digits] >= '0' &&
         line[digits] <= '9') {
    ++digits;
  }
  if (digits == 0 || digits == line.size() || line[digits] != '.' ||
      (digits + 1 < line.size() && line[digits + 1] != ' ')) {
    return std::nullopt;
  }
  long number = 0;
  for (const char digit : line.substr(0, digits)) {
    number = number * 10 + (digit - '0');
  }
  return LeadingNumber{number, digits};
}

// Where the title that starts `rest` ends: at the blanks before the next
// number and its ". ", or before the next number's "." at the end of the line
// (a last title that is empty). The line's end otherwise.
std::size_t title_end(std::string_view rest, long next) {
  const std::string after = "  " + std::to_string(next) + ".";
  if (const std::size_t end = rest.find(after + " "); end != std::string_view::npos) {
    return end;
  }
  return rest.ends_with(after) ? rest.size() - after.size() : std::string_view::npos;
}

// The numbered titles of a line that begins with a number.
void read_numbered_line(std::string_view line, LeadingNumber first,
                        std::vector<LineTitle>& titles) {
  std::size_t digits = first.digits;
  for (long number = first.number;; ++number) {
    line.remove_prefix(digits + 1);
    const std::size_t end = title_end(line, number + 1);
    titles.push_back({Text(std::to_string(number)), Text(trimmed(line.substr(0, end)))});
    if (end == std::string_view::npos) {
      return;
    }
    line.remove_prefix(end + 2);
    digits = std::to_string(number + 1).size();
  }
}

}  // namespace

Text number_title(Number number, const Text& title) {
  return concat_text(concat_text(number_to_text(number), ". "), concat_text(title, " "));
}

std::vector<Text> numbered_titles(std::span<const Text> titles) {
  std::vector<Text> numbered;
  for (const Text& title : titles) {
    numbered.push_back(
        number_title(integer_to_number(static_cast<int>(numbered.size()) + 1), title));
  }
  return numbered;
}

std::vector<Text> title_lines(std::span<const Text> numbered_titles) {
  std::vector<Text> lines;
  Text working_line;
  for (const Text& title : numbered_titles) {
    // A line of 30 takes a title of 28, making exactly 58; one of 29 starts a new line.
    if (text_length(title) + text_length(working_line) > label_line_width) {
      lines.push_back(std::move(working_line));
      working_line.clear();
    }
    working_line = concat_text(working_line, title);
  }
  // The last line is still unsaved when the loop ends.
  if (!numbered_titles.empty()) {
    lines.push_back(std::move(working_line));
  }
  return lines;
}

LabelLines pack_titles(std::span<const Text> numbered_titles) {
  const std::vector<Text> filled = title_lines(numbered_titles);
  LabelLines lines;
  // The smaller count keeps the copy inside both ranges.
  std::copy_n(filled.begin(), std::min(filled.size(), lines.size()), lines.begin());
  return lines;
}

std::vector<LineTitle> read_titles(std::span<const Text> lines) {
  std::vector<LineTitle> titles;
  for (const Text& stored : lines) {
    const std::string_view line = trimmed(stored);
    if (line.empty()) {
      continue;
    }
    if (const std::optional<LeadingNumber> first = leading_number(line)) {
      read_numbered_line(line, *first, titles);
    } else {
      titles.push_back({{}, Text(line)});
    }
  }
  return titles;
}

}  // namespace cassette
