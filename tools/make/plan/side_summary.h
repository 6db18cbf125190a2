#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "make/plan/side_split.h"
#include "make/plan/tape_sides.h"
#include "tracks/track.h"

namespace cassette::make {

// What --summary shows: the sides, their tracks and titles, and the tape.
struct PlanSummary {
  std::vector<Side> sides;
  std::vector<tracks::Track> tracks;
  std::vector<std::string> titles;
  std::optional<TapeLength> tape;
};

// Each side's count of tracks and running time (with a tape, of how much and
// what is left), and its file when the files were written; then its tracks
// numbered with their titles, made visible, and durations.
void summarise(std::ostream& out, const PlanSummary& summary, bool written);

}  // namespace cassette::make
