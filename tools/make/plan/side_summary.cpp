/*
 * Prints a heading line for each side and then its numbered tracks. Titles come from the side's
 * own list and durations from the list of all tracks.
 */
#include "make/plan/side_summary.h"

#include <cstdint>

#include "platform/codec/pc_charset.h"
#include "platform/codec/visible_text.h"
#include "tracks/durations.h"

namespace cassette::make {

using tracks::format_duration;

void summarise(std::ostream& out, const std::vector<SummarySide>& sides,
               std::span<const tracks::Track> tracks, const std::optional<TapeLength>& tape) {
  for (const SummarySide& summary : sides) {
    const PlannedSide& side = summary.side;
    out << (side.letter.empty() ? "Label" : "Side " + side.letter) << " ("
        << visible_text(pc_to_utf8(summary.path)) << "): " << side.count
        << (side.count == 1 ? " track" : " tracks");
    if (side.seconds) {
      out << ", " << format_duration(*side.seconds);
    }
    if (tape && side.seconds) {
      out << " of " << format_duration(tape->side_seconds) << ", "
          << format_duration(tape->side_seconds - *side.seconds) << " left";
    }
    out << '\n';
    // `i` counts within the side: `titles` needs at least side.count entries, while `tracks` is
    // indexed from side.first. With first 6, the line numbered 1 shows titles[0] and the duration
    // of tracks[6].
    for (std::size_t i = 0; i < side.count; ++i) {
      out << "  " << i + 1 << ". " << visible_text(pc_to_utf8(summary.titles[i]));
      if (const std::optional<int> seconds = tracks[side.first + i].seconds) {
        out << "  " << format_duration(*seconds);
      }
      out << '\n';
    }
  }
}

}  // namespace cassette::make
