#pragma once

#include <optional>
#include <ostream>
#include <span>
#include <vector>

#include "make/sides/side_plan.h"
#include "make/sides/tape_sides.h"
#include "services/values/text.h"
#include "tracks/track.h"

namespace cassette::make {

// One side's label as the summary shows it.
struct SummarySide {
  PlannedSide side;
  Text path;
  std::vector<Text> titles;  // as the label holds them
};

// Each side's file, count of tracks and running time (with a tape, of how much and what is
// left), then its tracks numbered with their titles as on the label and their durations.
void summarise(std::ostream& out, const std::vector<SummarySide>& sides,
               std::span<const tracks::Track> tracks, const std::optional<TapeLength>& tape);

}  // namespace cassette::make
