/*
 * Turns the lines of an M3U playlist into tracks. An #EXTINF line is parsed into a track that
 * waits for the next entry line, which gives it its file and its place; an entry with nothing
 * waiting is read from its audio file instead. A line that cannot be used is told and costs only
 * its own entry. The reading stops when the lines end or the track list takes no more.
 */
#include "tracks/m3u_playlist.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <variant>

#include "services/values/text.h"
#include "tracks/audio_tags.h"
#include "tracks/durations.h"
#include "tracks/entry_path.h"
#include "tracks/text_list.h"

namespace cassette::tracks {

namespace {

constexpr std::string_view extended_header = "#EXTM3U";
constexpr std::string_view info_tag = "#EXTINF:";
constexpr std::string_view artist_separator = " - ";

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// The seconds that an #EXTINF line's length gives (whole or with a
// fraction, below 0 for unknown), and what follows it.
struct InfoLength {
  std::optional<double> seconds;
  std::string_view rest;
};

// "-1 a=b,Song" gives -1 and " a=b,Song". When there is no usable number, `seconds` is empty and
// extended_info refuses the line.
InfoLength info_length(std::string_view info) {
  std::size_t end = info.starts_with('-') ? 1 : 0;
  const std::size_t digits = end;
  while (end < info.size() && (is_digit(info[end]) || info[end] == '.')) {
    ++end;
  }
  const std::string_view number = info.substr(digits, end - digits);
  // The number must open with a digit and hold at most one point, so ".5" and "1.2.3" are refused
  // here.
  if (number.empty() || !is_digit(number.front()) || number.find('.') != number.rfind('.') ||
      number.size() > 16) {
    return {std::nullopt, info};
  }
  double seconds = 0;
  const auto [stop, error] = std::from_chars(info.data() + digits, info.data() + end, seconds);
  if (error != std::errc() || stop != info.data() + end) {
    return {std::nullopt, info};
  }
  return {digits > 0 ? -seconds : seconds, info.substr(end)};
}

// The comma that ends the attributes (tvg-name="One, Two" and the like).
std::size_t title_comma(std::string_view attributes) {
  // In ` tvg-name="One, Two",Song` the second comma is found. A quote that is never closed hides
  // every comma after it, and the line is then refused.
  bool quoted = false;
  for (std::size_t i = 0; i < attributes.size(); ++i) {
    if (attributes[i] == '"') {
      quoted = !quoted;
    } else if (attributes[i] == ',' && !quoted) {
      return i;
    }
  }
  return std::string_view::npos;
}

// The track that an #EXTINF line describes, or what is wrong with it.
std::variant<Track, std::string> extended_info(std::string_view info) {
  const InfoLength length = info_length(info);
  const std::size_t comma = title_comma(length.rest);
  // Attributes must be set off by a space or tab, so "12x,Song" is refused. front() is reached
  // only when the comma is not the first character, hence never on an empty text.
  if (!length.seconds || comma == std::string_view::npos ||
      (comma > 0 && length.rest.front() != ' ' && length.rest.front() != '\t')) {
    return std::string("an #EXTINF line without its length and title");
  }
  Track track;
  // Tested before the rounding, so that the result fits an int.
  if (*length.seconds > longest_duration) {
    return "an #EXTINF length longer than any track's (at most " +
           format_duration(longest_duration) + ")";
  }
  // A length below 0 leaves `seconds` unset; 212.6 becomes 213.
  if (*length.seconds >= 0) {
    track.seconds = static_cast<int>(std::lround(*length.seconds));
  }
  const std::string_view text = trimmed(length.rest.substr(comma + 1));
  // Only the first separator splits: "A - B - C" is artist "A" and title "B - C".
  if (const auto split = text.find(artist_separator); split != std::string_view::npos) {
    track.artist = trimmed(text.substr(0, split));
    track.title = trimmed(text.substr(split + artist_separator.size()));
  } else {
    track.title = text;
  }
  return track;
}

// The track of an entry without an #EXTINF line: from its audio file.
std::optional<Track> entry_track(const std::string& entry, const std::filesystem::path& path,
                                 const std::string& where, output::Diagnostics& diagnostics) {
  if (is_remote_url(entry)) {
    diagnostics.problem(where, "a stream without an #EXTINF line has no title (not fetched)");
    return std::nullopt;
  }
  AudioRead read = read_audio_file(entry_path(entry, path));
  if (!read.track) {
    diagnostics.problem(where, "cannot read the audio file " + entry + ": " + read.told);
  } else if (!read.told.empty()) {
    // A track can come with a message as well, which is then a notice and does not cost the entry.
    diagnostics.notice(where, entry + ": " + read.told);
  }
  // A member of a local is not moved by a plain return, so the move is spelled out.
  return std::move(read.track);
}

}  // namespace

bool looks_like_m3u(std::string_view start) {
  return start.starts_with(extended_header);
}

void read_m3u(TextLines& lines, const std::filesystem::path& path, TrackList& tracks,
              output::Diagnostics& diagnostics) {
  // After an #EXTINF line, its track; after one that could not be read,
  // nothing, and its entry is passed over.
  std::optional<std::optional<Track>> described;
  while (const auto line = lines.next()) {
    const std::string where = lines.where(line->number);
    const std::string& text = line->text;
    // Blank lines, like the comment lines below, leave `described` alone, so a description still
    // reaches its entry across them.
    if (text.find_first_not_of(" \t") == std::string::npos) {
      continue;
    }
    if (text.starts_with(info_tag)) {
      auto info = extended_info(std::string_view(text).substr(info_tag.size()));
      if (const auto* problem = std::get_if<std::string>(&info)) {
        diagnostics.problem(where, *problem);
        // Fills the outer optional and leaves the inner one empty, so the entry is neither read
        // from its file nor added.
        described.emplace();
      } else {
        described.emplace(std::get<Track>(std::move(info)));
      }
      continue;
    }
    // Must come after the test for #EXTINF, which starts with '#' too.
    if (text.starts_with('#')) {
      continue;
    }
    // Moving the track out leaves `described` itself filled, so the test below still tells where
    // the track came from.
    std::optional<Track> track =
        described ? std::move(*described) : entry_track(text, path, where, diagnostics);
    if (described && track && !is_remote_url(text)) {
      track->file = entry_path(text, path).string();
    }
    // A description serves one entry, even one that gave no track.
    described.reset();
    if (track) {
      track->origin = where;
      if (!tracks.add(std::move(*track))) {
        return;
      }
    }
  }
}

}  // namespace cassette::tracks
