#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace cassette::make {

// A cassette's length: C46, C60, C90, C120 or a number of minutes, both
// sides together.
struct TapeLength {
  std::string name;
  int side_seconds = 0;
};

std::optional<TapeLength> parse_tape(std::string_view text);

// How many of the tracks, from the first, side A takes: as many as fit its
// half of the tape; the rest go to side B. A track never straddles the sides.
// When the music does not fit the tape, a line that says by how much.
std::variant<std::size_t, std::string> split_sides(const std::vector<int>& seconds,
                                                   const TapeLength& tape);

}  // namespace cassette::make
