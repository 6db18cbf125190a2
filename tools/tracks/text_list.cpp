/*
 * Makes one track of each line that is not blank. Without a tab the whole trimmed line is the
 * title; with one, a duration is looked for before the first tab and then after the last. A tabbed
 * line with neither is told and skipped, and reading stops once the list refuses a track.
 */
#include "tracks/text_list.h"

#include <string>

#include "tracks/durations.h"

namespace cassette::tracks {

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(" \t") + 1 - first);
}

void read_text_list(TextLines& lines, TrackList& tracks, output::Diagnostics& diagnostics) {
  while (const auto line = lines.next()) {
    const std::string where = lines.where(line->number);
    const std::string_view text = trimmed(line->text);
    if (text.empty()) {
      continue;
    }
    Track track;
    track.title = std::string(text);
    track.origin = where;
    if (const auto tab = text.find('\t'); tab != std::string_view::npos) {
      const std::string_view front = trimmed(text.substr(0, tab));
      const std::string_view back = trimmed(text.substr(text.rfind('\t') + 1));
      // The front wins when both ends are durations, and only that end is cut off: "3:45", tab,
      // "4:00" gives the title "4:00".
      if (const auto seconds = parse_duration(front)) {
        track.seconds = seconds;
        track.title = trimmed(text.substr(tab + 1));
      } else if (const auto seconds_behind = parse_duration(back)) {
        track.seconds = seconds_behind;
        track.title = trimmed(text.substr(0, text.rfind('\t')));
      } else {
        diagnostics.problem(where, "no duration (m:ss or h:mm:ss) before or after the tab");
        continue;
      }
    }
    if (!tracks.add(std::move(track))) {
      return;
    }
  }
}

}  // namespace cassette::tracks
