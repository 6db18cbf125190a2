#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace cassette::make {

// How the tracks are shared between side A and side B.
struct SplitRule {
  enum class Kind {
    // Side A takes the tracks while they fit its half of the tape; needs a tape.
    fill,
    // The first source on side A, the second on side B: two records on one tape.
    sources,
    // Side A takes the first `side_a_tracks` tracks, side B the rest.
    count,
  };
  Kind kind = Kind::fill;
  std::size_t side_a_tracks = 0;
};

// "auto", "sources" or a number of tracks for side A from 1; nothing for any other text.
std::optional<SplitRule> parse_split(std::string_view text);

}  // namespace cassette::make
