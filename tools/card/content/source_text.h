// The card's texts from track sources, read, titled and split into sides as the label maker
// does, with each title's running time and each side's.
#pragma once

#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "card/content/card_content.h"
#include "make/plan/tape_sides.h"
#include "output/diagnostics.h"
#include "tracks/track.h"

namespace cassette::card {

struct SourceChoices {
  std::vector<std::string> sources;
  std::optional<std::string> name;
  std::optional<make::TapeLength> tape;
  std::optional<std::string> title_format;
};

struct SourceCard {
  CardText text;
  std::vector<tracks::Track> tracks;  // as read, for what else the card takes of them
};

// Nothing when a source cannot be read or the sides cannot be made: each problem is told.
std::optional<SourceCard> source_card(const SourceChoices& choices, std::istream& standard_input,
                                      output::Diagnostics& diagnostics);

}  // namespace cassette::card
