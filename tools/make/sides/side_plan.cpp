/*
 * Shares the tracks out between the sides of a cassette and formats their titles. plan_sides
 * settles the rule, refuses unknown durations when there is a tape, has side_a_tracks find the
 * split point, then builds both sides as consecutive ranges of the one track list. Problems go to
 * the diagnostics and the plan is then withheld. side_options_problem must have passed first,
 * since the fill rule reads the tape and the sources rule expects two sources.
 */
#include "make/sides/side_plan.h"

#include <algorithm>
#include <span>
#include <variant>

#include "tracks/durations.h"

namespace cassette::make {

using tracks::format_duration;
using tracks::Track;

namespace {

// The running time of the tracks; none when one is unknown. Lengths are bounded, so that
// no sum of them overflows.
std::optional<std::int64_t> running_time(std::span<const Track> tracks) {
  std::int64_t seconds = 0;
  for (const Track& track : tracks) {
    if (!track.seconds) {
      return std::nullopt;
    }
    seconds += *track.seconds;
  }
  return seconds;
}

// Goes on past the first gap, so one run names every track that lacks a duration.
bool every_duration_known(const std::vector<Track>& tracks, output::Diagnostics& diagnostics) {
  bool known = true;
  for (const Track& track : tracks) {
    if (!track.seconds) {
      diagnostics.problem(track.origin, "no duration, which --tape needs");
      known = false;
    }
  }
  return known;
}

std::string source_name(const std::string& source) {
  return source == "-" ? "standard input" : source;
}

// How many tracks side A takes by the rule; nothing after a problem.
std::optional<std::size_t> side_a_tracks(const std::vector<Track>& tracks,
                                         const SideOptions& options, const SplitRule& rule,
                                         output::Diagnostics& diagnostics) {
  if (rule.kind == SplitRule::Kind::sources) {
    // The count serves as the split point, so the first source's tracks must come before the
    // second's in the list.
    const auto side_a =
        static_cast<std::size_t>(std::ranges::count(tracks, std::size_t{0}, &Track::source));
    // Both sides are looked at, so two empty sources give two messages: with no tracks at all,
    // side_a is 0 and also equals the size.
    for (const std::size_t source : {std::size_t{0}, std::size_t{1}}) {
      const bool empty = source == 0 ? side_a == 0 : side_a == tracks.size();
      if (empty && source < options.sources.size()) {
        diagnostics.problem(source_name(options.sources[source]),
                            std::string("no tracks for side ") + (source == 0 ? "A" : "B"));
      }
    }
    return side_a == 0 || side_a == tracks.size() ? std::nullopt : std::optional(side_a);
  }
  if (rule.kind == SplitRule::Kind::count) {
    // Equal is refused too: of 10 tracks, --split 9 leaves one for side B and --split 10 none.
    if (rule.side_a_tracks >= tracks.size()) {
      diagnostics.problem("", "--split " + std::to_string(rule.side_a_tracks) +
                                  ": the sources hold " + std::to_string(tracks.size()) +
                                  (tracks.size() == 1 ? " track" : " tracks") +
                                  ", so side B would have none");
      return std::nullopt;
    }
    return rule.side_a_tracks;
  }
  std::vector<int> seconds;
  for (const Track& track : tracks) {
    // This rule needs a tape, and with a tape plan_sides has already refused unknown durations, so
    // the 0 never stands in for a missing one.
    seconds.push_back(track.seconds.value_or(0));
  }
  const auto split = split_sides(seconds, *options.tape);
  if (const auto* problem = std::get_if<std::string>(&split)) {
    diagnostics.problem("", *problem);
    return std::nullopt;
  }
  return std::get<std::size_t>(split);
}

// A side that a split rule of the user's made too long for the tape, told by the source it
// is or by the split.
bool fits_tape(const PlannedSide& side, const SideOptions& options, const SplitRule& rule,
               std::span<const Track> tracks, output::Diagnostics& diagnostics) {
  // Needs a tape, a known running time and at least one track on the side, all made sure of by
  // plan_sides before the call.
  const std::int64_t over = *side.seconds - options.tape->side_seconds;
  if (over <= 0) {
    return true;
  }
  const std::string tape_side = "a side of the " + options.tape->name + " (" +
                                format_duration(options.tape->side_seconds) + ")";
  if (rule.kind == SplitRule::Kind::sources) {
    diagnostics.problem(source_name(options.sources.at(tracks.front().source)),
                        format_duration(*side.seconds) + " of music for side " + side.letter +
                            ", " + format_duration(over) + " more than " + tape_side);
  } else {
    diagnostics.problem("", "--split " + std::to_string(rule.side_a_tracks) + ": side " +
                                side.letter + " would run " + format_duration(*side.seconds) +
                                ", " + format_duration(over) + " more than " + tape_side);
  }
  return false;
}

}  // namespace

std::optional<std::string> side_options_problem(const SideOptions& options) {
  if (!options.split) {
    return std::nullopt;
  }
  if (options.split->kind == SplitRule::Kind::fill && !options.tape) {
    return "--split auto fills side A by the tape's length: it needs --tape";
  }
  if (options.split->kind == SplitRule::Kind::sources && options.sources.size() != 2) {
    return "--split sources puts one source on each side: it needs two sources, not " +
           std::to_string(options.sources.size());
  }
  return std::nullopt;
}

std::optional<SidePlan> plan_sides(const tracks::SourceTracks& read, const SideOptions& options,
                                   output::Diagnostics& diagnostics) {
  const std::vector<Track>& tracks = read.tracks;
  SidePlan plan;
  plan.name = options.name.value_or(read.name.value_or(""));
  if (!options.tape && !options.split) {
    plan.titles = format_titles(tracks, options.title_format);
    // Durations are optional here: an unknown one leaves the label without a running time instead
    // of failing the plan.
    plan.sides.push_back({"", 0, tracks.size(), running_time(tracks)});
    return plan;
  }
  const SplitRule rule = options.split.value_or(SplitRule{});
  if (options.tape && !every_duration_known(tracks, diagnostics)) {
    return std::nullopt;
  }
  const std::optional<std::size_t> side_a = side_a_tracks(tracks, options, rule, diagnostics);
  if (!side_a) {
    return std::nullopt;
  }
  bool fits = true;
  for (PlannedSide side :
       {PlannedSide{"A", 0, *side_a, {}}, PlannedSide{"B", *side_a, tracks.size() - *side_a, {}}}) {
    const std::span<const Track> side_tracks(tracks.data() + side.first, side.count);
    side.seconds = running_time(side_tracks);
    // The fill rule is left out, as split_sides has already measured both sides against the tape.
    if (options.tape && rule.kind != SplitRule::Kind::fill) {
      // fits_tape stands before the && so that it runs for side B even when side A was too long,
      // and each gets its message.
      fits = fits_tape(side, options, rule, side_tracks, diagnostics) && fits;
    }
    // Each record on a side of its own shows its artist only where its own artists differ.
    if (rule.kind == SplitRule::Kind::sources) {
      std::ranges::move(format_titles(side_tracks, options.title_format),
                        std::back_inserter(plan.titles));
    }
    plan.sides.push_back(std::move(side));
  }
  // One call over the whole list: artists are compared across both sides, and {track} for
  // unnumbered tracks counts on from side A into side B.
  if (rule.kind != SplitRule::Kind::sources) {
    plan.titles = format_titles(tracks, options.title_format);
  }
  return fits ? std::optional(std::move(plan)) : std::nullopt;
}

}  // namespace cassette::make
