/*
 * Divides the track list by index ranges: one unlettered side, or sides A and B that meet at the
 * index split_sides gives.
 */
#include "make/plan/side_split.h"

#include <variant>

namespace cassette::make {

std::vector<Side> sides_of(const std::vector<tracks::Track>& tracks,
                           const std::optional<TapeLength>& tape,
                           output::Diagnostics& diagnostics) {
  if (!tape) {
    Side whole;
    whole.count = tracks.size();
    return {whole};
  }
  std::vector<int> seconds;
  for (const tracks::Track& track : tracks) {
    if (!track.seconds) {
      // The loop goes on, so that every track without a duration is told; the 0 stored for it only
      // keeps the list complete.
      diagnostics.problem(track.origin, "no duration, which --tape needs");
    }
    seconds.push_back(track.seconds.value_or(0));
  }
  if (diagnostics.failed()) {
    return {};
  }
  const auto split = split_sides(seconds, *tape);
  if (const auto* problem = std::get_if<std::string>(&split)) {
    diagnostics.problem("", *problem);
    return {};
  }
  const std::size_t side_a = std::get<std::size_t>(split);
  std::vector<Side> sides(2);
  sides[0].letter = "A";
  sides[0].count = side_a;
  sides[1].letter = "B";
  // With 10 tracks and side_a 6, B begins at index 6 and holds 4.
  sides[1].first = side_a;
  sides[1].count = tracks.size() - side_a;
  return sides;
}

}  // namespace cassette::make
