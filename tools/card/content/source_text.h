// The card's texts from track sources, read, titled and split into sides by the label maker's
// own side planning, with each title's running time and each side's.
#pragma once

#include <istream>
#include <optional>
#include <vector>

#include "card/content/card_content.h"
#include "make/sides/side_plan.h"
#include "output/diagnostics.h"
#include "tracks/track.h"

namespace cassette::card {

struct SourceCard {
  CardText text;
  std::vector<tracks::Track> tracks;  // as read, for what else the card takes of them
};

// Nothing when a source cannot be read or the sides cannot be made: each problem is told.
std::optional<SourceCard> source_card(const make::SideOptions& options,
                                      std::istream& standard_input,
                                      output::Diagnostics& diagnostics);

}  // namespace cassette::card
