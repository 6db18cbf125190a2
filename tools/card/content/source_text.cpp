/*
 * Makes a card's texts from track sources in stages that each need the one before: the tracks are
 * read, the sides planned from them, and the name and titles converted through one LabelTexts. A
 * stage that fails ends the work with no card. The tracks go along with the finished texts.
 */
#include "card/content/source_text.h"

#include "make/plan/label_texts.h"
#include "tracks/durations.h"
#include "tracks/track_sources.h"

namespace cassette::card {
namespace {

// The side's titles numbered from 1, as on its label, each with its time; the heading with
// the side's time when every track's is known.
CardSide card_side(const make::PlannedSide& side, const std::vector<tracks::Track>& tracks,
                   const std::vector<make::FormattedTitle>& titles, make::LabelTexts& texts) {
  CardSide card_side;
  // The side is a run of the whole track list, and the titles share its index: first 5 and count 4
  // take the entries 5 to 8. Their numbers come from the titles already in this side, so they are
  // 1 to 4.
  for (std::size_t i = side.first; i < side.first + side.count; ++i) {
    const tracks::Track& track = tracks[i];
    card_side.titles.push_back(
        {std::to_string(card_side.titles.size() + 1), texts.pc_text(titles[i].text, track.origin),
         track.seconds ? Text(tracks::format_duration(*track.seconds)) : Text()});
  }
  card_side.heading = "SIDE " + (side.letter.empty() ? std::string("A") : side.letter);
  if (side.seconds) {
    card_side.heading += "  " + tracks::format_duration(*side.seconds);
  }
  return card_side;
}

}  // namespace

std::optional<SourceCard> source_card(const make::SideOptions& options,
                                      std::istream& standard_input,
                                      output::Diagnostics& diagnostics) {
  tracks::SourceTracks read = tracks::read_sources(options.sources, standard_input, diagnostics);
  if (diagnostics.failed()) {
    return std::nullopt;
  }
  if (read.tracks.empty()) {
    diagnostics.problem("", "the sources hold no titles");
    return std::nullopt;
  }
  const std::optional<make::SidePlan> plan = make::plan_sides(read, options, diagnostics);
  if (!plan) {
    return std::nullopt;
  }
  make::LabelTexts texts(diagnostics, false, make::PcTranscoder::Letters::pc);
  SourceCard card;
  card.text.name = Text(trimmed(texts.pc_text(plan->name, "the name of the cassette")));
  card.text.wrap_titles = true;
  for (const make::PlannedSide& side : plan->sides) {
    card.text.sides.push_back(card_side(side, read.tracks, plan->titles, texts));
  }
  // Asked again because the converter holds the same diagnostics, and a failure told there must
  // also stop the card.
  if (diagnostics.failed()) {
    return std::nullopt;
  }
  // Moved last, since card_side reads the tracks by reference for each side.
  card.tracks = std::move(read.tracks);
  return card;
}

}  // namespace cassette::card
