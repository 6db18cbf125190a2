#include "make/plan/side_summary.h"

#include <cstdint>

#include "platform/codec/pc_charset.h"
#include "platform/codec/visible_text.h"
#include "tracks/durations.h"

namespace cassette::make {

using tracks::format_duration;

void summarise(std::ostream& out, const std::vector<Side>& sides,
               const std::vector<tracks::Track>& tracks, const std::vector<std::string>& titles,
               const std::optional<TapeLength>& tape) {
  for (const Side& side : sides) {
    std::int64_t running = 0;
    bool known = true;
    for (std::size_t i = side.first; i < side.first + side.count; ++i) {
      running += tracks[i].seconds.value_or(0);
      known = known && tracks[i].seconds.has_value();
    }
    out << (side.letter.empty() ? "Label" : "Side " + side.letter) << " ("
        << visible_text(pc_to_utf8(side.path)) << "): " << side.count
        << (side.count == 1 ? " track" : " tracks");
    if (known) {
      out << ", " << format_duration(running);
    }
    if (tape) {
      out << " of " << format_duration(tape->side_seconds) << ", "
          << format_duration(tape->side_seconds - running) << " left";
    }
    out << '\n';
    for (std::size_t i = side.first; i < side.first + side.count; ++i) {
      out << "  " << i - side.first + 1 << ". " << visible_text(titles[i]);
      if (tracks[i].seconds) {
        out << "  " << format_duration(*tracks[i].seconds);
      }
      out << '\n';
    }
  }
}

}  // namespace cassette::make
