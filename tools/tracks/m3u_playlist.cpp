#include "tracks/m3u_playlist.h"

#include <charconv>
#include <optional>
#include <string>

#include "tracks/audio_tags.h"
#include "tracks/text_list.h"

namespace cassette::tracks {

namespace {

constexpr std::string_view extended_header = "#EXTM3U";
constexpr std::string_view info_tag = "#EXTINF:";
constexpr std::string_view artist_separator = " - ";

// The track that an #EXTINF line describes; a length below 0 is unknown.
std::optional<Track> extended_info(std::string_view info) {
  const auto comma = info.find(',');
  if (comma == std::string_view::npos) {
    return std::nullopt;
  }
  Track track;
  std::string_view length = info.substr(0, comma);
  // Attributes (tvg-id="..." and the like) may follow the length.
  length = length.substr(0, length.find(' '));
  int seconds = 0;
  const auto [end, error] = std::from_chars(length.data(), length.data() + length.size(), seconds);
  if (error != std::errc() || end != length.data() + length.size()) {
    return std::nullopt;
  }
  if (seconds >= 0) {
    track.seconds = seconds;
  }
  const std::string_view text = info.substr(comma + 1);
  if (const auto split = text.find(artist_separator); split != std::string_view::npos) {
    track.artist = text.substr(0, split);
    track.title = text.substr(split + artist_separator.size());
  } else {
    track.title = text;
  }
  return track;
}

bool is_url(std::string_view entry) {
  return entry.find("://") != std::string_view::npos;
}

}  // namespace

bool looks_like_m3u(std::string_view content) {
  return content.starts_with(extended_header) ||
         content.starts_with("\xEF\xBB\xBF" + std::string(extended_header));
}

std::vector<Track> read_m3u(std::string_view content, const std::filesystem::path& path,
                            output::Diagnostics& diagnostics) {
  std::vector<Track> tracks;
  std::optional<Track> described;
  for (const SourceLine& line : source_lines(content)) {
    const std::string where = path.string() + ":" + std::to_string(line.number);
    std::string_view text = line.text;
    if (line.number == 1 && text.starts_with("\xEF\xBB\xBF")) {
      text.remove_prefix(3);
    }
    if (text.empty() || !check_utf8(text, where, diagnostics)) {
      continue;
    }
    if (text.starts_with(info_tag)) {
      described = extended_info(text.substr(info_tag.size()));
      if (!described) {
        diagnostics.problem(where, "an #EXTINF line without its length and title");
      }
      continue;
    }
    if (text.starts_with('#')) {
      continue;
    }
    if (described) {
      described->origin = where;
      if (!is_url(text)) {
        described->file = (path.parent_path() / std::filesystem::path(text)).string();
      }
      tracks.push_back(std::move(*described));
      described.reset();
    } else if (is_url(text)) {
      diagnostics.problem(where, "a stream without an #EXTINF line has no title");
    } else if (auto track = read_audio_file(path.parent_path() / std::filesystem::path(text))) {
      track->origin = where;
      tracks.push_back(std::move(*track));
    } else {
      diagnostics.problem(where, "cannot read the audio file " + std::string(text));
    }
  }
  return tracks;
}

}  // namespace cassette::tracks
