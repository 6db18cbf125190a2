#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "make/sides/split_rule.h"
#include "make/sides/tape_sides.h"
#include "make/sides/title_format.h"
#include "output/diagnostics.h"
#include "tracks/track_sources.h"

namespace cassette::make {

// What decides the sides, as the label maker's and the card's command lines give it.
struct SideOptions {
  // As named on the command line, to name a source that does not fit its side.
  std::vector<std::string> sources;
  std::optional<std::string> name;
  std::optional<TapeLength> tape;
  // None: side A filled with a tape, one label of all the tracks without one.
  std::optional<SplitRule> split;
  std::optional<std::string> title_format;
};

// What is wrong with the options whatever the tracks are, if anything: a split by the tape
// without one, a split by the sources without two of them.
std::optional<std::string> side_options_problem(const SideOptions& options);

// One side and the tracks it holds.
struct PlannedSide {
  std::string letter;  // "A" or "B"; empty for the one label without sides
  std::size_t first = 0;
  std::size_t count = 0;
  // The side's running time; none when a track's duration is unknown.
  std::optional<std::int64_t> seconds;
};

struct SidePlan {
  std::string name;  // the cassette name (UTF-8): --name, else the sources'
  // Every track's title by the title format, whole, in the tracks' order.
  std::vector<FormattedTitle> titles;
  std::vector<PlannedSide> sides;
};

// The tracks shared out by the split rule: one label of them all, or sides A and B, each
// side's titles formatted on their own when the sides are the sources. Nothing after a problem,
// each told in one line: a track without the duration a tape needs, a side (or the source it
// is) too long for its half of the tape, a split that leaves a side without tracks.
std::optional<SidePlan> plan_sides(const tracks::SourceTracks& read, const SideOptions& options,
                                   output::Diagnostics& diagnostics);

}  // namespace cassette::make
