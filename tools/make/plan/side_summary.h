#pragma once

#include <optional>
#include <ostream>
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

// What --summary shows: every side's label, the tracks and the tape.
struct PlanSummary {
  std::vector<SummarySide> sides;
  std::vector<tracks::Track> tracks;
  std::optional<TapeLength> tape;
};

// Each side's count of tracks and running time (with a tape, of how much and what is left),
// and its file when the files were written; then its tracks numbered with their titles as on
// the label and their durations.
void summarise(std::ostream& out, const PlanSummary& summary, bool written);

}  // namespace cassette::make
