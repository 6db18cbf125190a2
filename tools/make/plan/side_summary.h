#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "make/plan/side_split.h"
#include "make/plan/tape_sides.h"
#include "tracks/track.h"

namespace cassette::make {

// Each side's file, count of tracks and running time (with a tape, of how
// much and what is left), then its tracks numbered with their titles and
// durations.
void summarise(std::ostream& out, const std::vector<Side>& sides,
               const std::vector<tracks::Track>& tracks, const std::vector<std::string>& titles,
               const std::optional<TapeLength>& tape);

}  // namespace cassette::make
