/*
 * Turns the page range a user types into numbers, and later fits it to the pages a stream turned
 * out to have. Bad text gives nullopt, leaving the wording to the caller; a range wholly past the
 * end throws.
 */
#include "preview/cli/page_range.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "output/tool_error.h"

namespace cassette::preview {
namespace {

std::optional<std::size_t> parse_page_number(std::string_view text) {
  std::size_t number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // from_chars stops at the first character it cannot use, so "3x" is caught by end falling short
  // of the text.
  if (text.empty() || error != std::errc{} || end != text.data() + text.size() || number == 0) {
    return std::nullopt;
  }
  return number;
}

}  // namespace

std::optional<PageRange> parse_page_range(std::string_view text) {
  const std::size_t dash = text.find('-');
  // Without a dash, substr up to npos takes the whole text. "-5" fails here on its empty first
  // number.
  const auto first = parse_page_number(text.substr(0, dash));
  if (!first) {
    return std::nullopt;
  }
  if (dash == std::string_view::npos) {
    return PageRange{*first, *first};
  }
  const std::string_view rest = text.substr(dash + 1);
  if (rest.empty()) {
    return PageRange{*first, std::nullopt};
  }
  const auto last = parse_page_number(rest);
  if (!last || *last < *first) {
    return std::nullopt;
  }
  return PageRange{*first, *last};
}

PageSelection select_pages(const PageRange& range, std::size_t page_count) {
  if (range.first > page_count) {
    throw output::ToolError("there is no page " + std::to_string(range.first) +
                            ": the stream prints " + std::to_string(page_count) +
                            (page_count == 1 ? " page" : " pages"));
  }
  // With 6 pages, "4-9" becomes 3 to 5 and clipped, while "4-" becomes the same pages unclipped.
  const std::size_t last = std::min(range.last.value_or(page_count), page_count);
  return PageSelection{range.first - 1, last - 1, range.last.has_value() && *range.last > last};
}

}  // namespace cassette::preview
