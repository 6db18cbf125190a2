/*
 * Checks a side's line and fills it from its format. Both public functions split the format with
 * format_pieces over the same field list, so a format that side_text_problem accepts is one that
 * side_text can fill. The check belongs first: side_text turns a refused format into an empty text
 * and reports no problem for it.
 */
#include "make/sides/side_fields.h"

#include <algorithm>
#include <array>
#include <set>

#include "make/sides/text_format.h"
#include "tracks/durations.h"

namespace cassette::make {

namespace {

constexpr std::array<std::string_view, 3> side_fields = {"artist", "total", "tape"};
constexpr std::string_view various_artists = "Various Artists";

std::string side_artist(std::span<const tracks::Track> tracks) {
  std::set<std::string> artists;
  for (const tracks::Track& track : tracks) {
    if (!track.artist.empty()) {
      artists.insert(track.artist);
    }
  }
  // Tracks without an artist don't count, so one artist among unnamed tracks is still the side's
  // artist; with none named the text is empty.
  return artists.size() > 1 ? std::string(various_artists)
         : artists.empty()  ? std::string()
                            : *artists.begin();
}

}  // namespace

std::optional<std::string> side_text_problem(std::string_view format, bool with_tape) {
  const auto pieces = format_pieces(format, side_fields);
  if (!pieces) {
    return "a side's line may hold " + allowed_fields(side_fields);
  }
  for (const FormatPiece& piece : *pieces) {
    if (!with_tape && piece.field && piece.text == "tape") {
      return "{tape} needs --tape";
    }
  }
  return std::nullopt;
}

SideText side_text(std::string_view format, const PlannedSide& side,
                   std::span<const tracks::Track> tracks, const std::optional<TapeLength>& tape) {
  const std::span<const tracks::Track> side_tracks = tracks.subspan(side.first, side.count);
  SideText filled;
  for (const FormatPiece& piece :
       format_pieces(format, side_fields).value_or(std::vector<FormatPiece>{})) {
    if (!piece.field) {
      filled.text += piece.text;
    } else if (piece.text == "artist") {
      filled.text += side_artist(side_tracks);
    } else if (piece.text == "total" && side.seconds) {
      filled.text += tracks::format_duration(*side.seconds);
    } else if (piece.text == "total") {
      // plan_sides leaves a side's seconds empty only when one of its tracks has no duration, so
      // for such a side the search finds a track to name.
      const auto unknown = std::ranges::find_if(
          side_tracks, [](const tracks::Track& track) { return !track.seconds; });
      filled.problem = "{total} needs every track's duration, and " + unknown->origin + " has none";
    } else if (tape) {
      // side_seconds is half the tape: 2700 * 2 / 60 gives C90.
      filled.text += "C" + std::to_string(tape->side_seconds * 2 / 60);
    }
  }
  return filled;
}

}  // namespace cassette::make
