/*
 * Splits a format from left to right into text and field pieces, and words the message for a
 * format that is refused. The caller's list decides which field names are known, so side lines and
 * titles share one parser.
 */
#include "make/sides/text_format.h"

#include <algorithm>

namespace cassette::make {

std::optional<std::vector<FormatPiece>> format_pieces(std::string_view format,
                                                      std::span<const std::string_view> fields) {
  std::vector<FormatPiece> pieces;
  const auto add_text = [&](std::string_view text) {
    // Text that follows text joins the same piece, so "{{title}}" becomes the single text piece
    // "{title}".
    if (pieces.empty() || pieces.back().field) {
      pieces.push_back({});
    }
    pieces.back().text += text;
  };
  while (!format.empty()) {
    // Doubled braces must be tested before single ones, or "{{" would be read as the start of a
    // field.
    if (format.starts_with("{{") || format.starts_with("}}")) {
      add_text(format.substr(0, 1));
      format.remove_prefix(2);
    } else if (format.front() == '}') {
      return std::nullopt;
    } else if (format.front() != '{') {
      const auto next = std::min(format.find('{'), format.find('}'));
      add_text(format.substr(0, next));
      // With no brace left, next is npos, which substr accepts but remove_prefix does not, hence
      // the min.
      format.remove_prefix(std::min(next, format.size()));
    } else {
      const auto close = format.find('}');
      if (close == std::string_view::npos ||
          std::ranges::find(fields, format.substr(1, close - 1)) == fields.end()) {
        return std::nullopt;
      }
      pieces.push_back({std::string(format.substr(1, close - 1)), true});
      format.remove_prefix(close + 1);
    }
  }
  return pieces;
}

std::string allowed_fields(std::span<const std::string_view> fields) {
  std::string list;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    list += i == 0 ? "" : i + 1 == fields.size() ? " and " : ", ";
    list += "{" + std::string(fields[i]) + "}";
  }
  return "only " + list + " ({{ and }} for braces)";
}

}  // namespace cassette::make
