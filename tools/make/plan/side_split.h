#pragma once

#include <optional>
#include <string>
#include <vector>

#include "labelfile/label_record.h"
#include "make/plan/tape_sides.h"
#include "output/diagnostics.h"
#include "services/values/text.h"
#include "tracks/track.h"

namespace cassette::make {

// One side's part of the tracks and its label.
struct Side {
  std::string letter;  // "A", "B", or empty without a tape
  std::size_t first = 0;
  std::size_t count = 0;
  Text path;
  LabelRecord label;
};

// The one label of all the tracks without a tape; with one, sides A and B
// as the tracks' durations fill them. Nothing after a problem: a track
// without a duration, or music too long for the tape.
std::vector<Side> sides_of(const std::vector<tracks::Track>& tracks,
                           const std::optional<TapeLength>& tape, output::Diagnostics& diagnostics);

}  // namespace cassette::make
