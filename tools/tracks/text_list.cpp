#include "tracks/text_list.h"

#include "tracks/durations.h"
#include "tracks/utf8_text.h"

namespace cassette::tracks {

namespace {

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(" \t") + 1 - first);
}

}  // namespace

std::vector<SourceLine> source_lines(std::string_view content) {
  std::vector<SourceLine> lines;
  int number = 0;
  while (!content.empty()) {
    const auto end = content.find('\n');
    std::string_view line = content.substr(0, end);
    if (line.ends_with('\r')) {
      line.remove_suffix(1);
    }
    lines.push_back({++number, line});
    content.remove_prefix(end == std::string_view::npos ? content.size() : end + 1);
  }
  return lines;
}

bool check_utf8(std::string_view text, std::string_view where, output::Diagnostics& diagnostics) {
  if (utf8_characters(text)) {
    return true;
  }
  diagnostics.problem(where, "not UTF-8 text");
  return false;
}

std::vector<Track> read_text_list(std::string_view content, const std::string& source,
                                  output::Diagnostics& diagnostics) {
  std::vector<Track> tracks;
  for (const SourceLine& line : source_lines(content)) {
    const std::string where = source + ":" + std::to_string(line.number);
    const std::string_view text = trimmed(line.text);
    if (text.empty() || !check_utf8(text, where, diagnostics)) {
      continue;
    }
    Track track;
    track.title = std::string(text);
    track.origin = where;
    if (const auto tab = text.find('\t'); tab != std::string_view::npos) {
      const std::string_view front = trimmed(text.substr(0, tab));
      const std::string_view back = trimmed(text.substr(text.rfind('\t') + 1));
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
    tracks.push_back(std::move(track));
  }
  return tracks;
}

}  // namespace cassette::tracks
