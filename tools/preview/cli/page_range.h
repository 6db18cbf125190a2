// The pages a preview draws, as the user names them: "3", "2-5" or "4-", counted from 1.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace cassette::preview {

struct PageRange {
  std::size_t first = 1;
  std::optional<std::size_t> last;  // none: to the end

  bool holds(std::size_t number) const { return number >= first && (!last || number <= *last); }

  friend bool operator==(const PageRange&, const PageRange&) = default;
};

// nullopt for text that is not a range of pages.
std::optional<PageRange> parse_page_range(std::string_view text);

// The pages of the range that a stream of page_count pages has, counted from 0, last included.
struct PageSelection {
  std::size_t first = 0;
  std::size_t last = 0;
  bool clipped = false;  // the range went on past the last page

  friend bool operator==(const PageSelection&, const PageSelection&) = default;
};

// Throws ToolError when none of the range's pages exists.
PageSelection select_pages(const PageRange& range, std::size_t page_count);

}  // namespace cassette::preview
