#include "card/content/source_text.h"

#include "make/plan/label_texts.h"
#include "make/plan/side_split.h"
#include "make/plan/title_format.h"
#include "tracks/durations.h"
#include "tracks/track_sources.h"

namespace cassette::card {
namespace {

// The side's titles numbered from 1, as on its label, each with its time; the heading with
// the side's time when every track's is known.
CardSide card_side(const make::Side& side, const std::vector<tracks::Track>& tracks,
                   const std::vector<std::string>& titles, make::LabelTexts& texts) {
  CardSide card_side;
  std::optional<long> total = 0;
  for (std::size_t i = side.first; i < side.first + side.count; ++i) {
    const tracks::Track& track = tracks[i];
    card_side.titles.push_back(
        {std::to_string(card_side.titles.size() + 1), texts.pc_text(titles[i], track.origin),
         track.seconds ? Text(tracks::format_duration(*track.seconds)) : Text()});
    total = total && track.seconds ? std::optional(*total + *track.seconds) : std::nullopt;
  }
  card_side.heading = "SIDE " + (side.letter.empty() ? std::string("A") : side.letter);
  if (total) {
    card_side.heading += "  " + tracks::format_duration(static_cast<int>(*total));
  }
  return card_side;
}

}  // namespace

std::optional<SourceCard> source_card(const SourceChoices& choices, std::istream& standard_input,
                                      output::Diagnostics& diagnostics) {
  tracks::SourceTracks read = tracks::read_sources(choices.sources, standard_input, diagnostics);
  if (diagnostics.failed()) {
    return std::nullopt;
  }
  if (read.tracks.empty()) {
    diagnostics.problem("", "the sources hold no titles");
    return std::nullopt;
  }
  const std::vector<std::string> titles = make::format_titles(read.tracks, choices.title_format);
  const std::vector<make::Side> sides = make::sides_of(read.tracks, choices.tape, diagnostics);
  if (diagnostics.failed()) {
    return std::nullopt;
  }
  make::LabelTexts texts(diagnostics, false);
  SourceCard card;
  card.text.name = without_outer_blanks(
      texts.pc_text(choices.name.value_or(read.name.value_or("")), "the cassette name"));
  card.text.wrap_titles = true;
  for (const make::Side& side : sides) {
    card.text.sides.push_back(card_side(side, read.tracks, titles, texts));
  }
  if (diagnostics.failed()) {
    return std::nullopt;
  }
  card.tracks = std::move(read.tracks);
  return card;
}

}  // namespace cassette::card
