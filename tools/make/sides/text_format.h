#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cassette::make {

// A piece of a format: text as it stands, or the name of a field in braces.
struct FormatPiece {
  std::string text;
  bool field = false;
};

// The pieces of a format whose fields are among `fields` ({{ and }} stand for braces); nothing
// for a lone brace or another field.
std::optional<std::vector<FormatPiece>> format_pieces(std::string_view format,
                                                      std::span<const std::string_view> fields);

// What a format whose pieces are refused may hold: "only {a}, {b} and {c} ({{ and }} for
// braces)".
std::string allowed_fields(std::span<const std::string_view> fields);

}  // namespace cassette::make
