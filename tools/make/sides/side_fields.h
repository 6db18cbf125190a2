#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "make/sides/side_plan.h"
#include "make/sides/tape_sides.h"
#include "tracks/track.h"

namespace cassette::make {

// What is wrong with a text of a side (a bottom line), if anything: it may hold {artist} (the
// artist of the side's tracks), {total} (its running time) and {tape} (C90 ...), and {{ and }}
// for the braces themselves; {tape} only with a tape.
std::optional<std::string> side_text_problem(std::string_view format, bool with_tape);

// The text with the side's fields filled: {artist} is the artist that the side's tracks share,
// "Various Artists" when they differ; {total} is m:ss; {tape} is "C" and the tape's minutes.
// A problem when {total} is asked of a side whose running time is not known.
struct SideText {
  std::string text;
  std::optional<std::string> problem;
};
SideText side_text(std::string_view format, const PlannedSide& side,
                   std::span<const tracks::Track> tracks, const std::optional<TapeLength>& tape);

}  // namespace cassette::make
