#include "tracks/cue_sheet.h"

#include <libcue.h>

#include <memory>
#include <string>

#include "tracks/audio_tags.h"
#include "tracks/text_list.h"

namespace cassette::tracks {

namespace {

constexpr long frames_per_second = 75;

struct CdRelease {
  void operator()(Cd* cd) const { cd_delete(cd); }
};

std::string cd_text(const Cdtext* text, Pti field) {
  const char* value = text != nullptr ? cdtext_get(field, text) : nullptr;
  return value != nullptr ? value : "";
}

bool has_word_line(std::string_view content, std::string_view word) {
  for (const SourceLine& line : source_lines(content)) {
    const auto first = line.text.find_first_not_of(" \t");
    if (first != std::string_view::npos && line.text.substr(first).starts_with(word)) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool looks_like_cue_sheet(std::string_view content) {
  return has_word_line(content, "FILE ") && has_word_line(content, "TRACK ");
}

std::vector<Track> read_cue_sheet(std::string_view content, const std::filesystem::path& path,
                                  output::Diagnostics& diagnostics) {
  const std::string where = path.string();
  const std::string text(content);
  const std::unique_ptr<Cd, CdRelease> cd(cue_parse_string(text.c_str()));
  if (!cd || cd_get_ntrack(cd.get()) == 0) {
    diagnostics.problem(where, "not a CUE sheet with tracks");
    return {};
  }
  const std::string album = cd_text(cd_get_cdtext(cd.get()), PTI_TITLE);
  const std::string album_artist = cd_text(cd_get_cdtext(cd.get()), PTI_PERFORMER);
  std::vector<Track> tracks;
  for (int number = 1; number <= cd_get_ntrack(cd.get()); ++number) {
    const ::Track* entry = cd_get_track(cd.get(), number);
    Track track;
    track.origin = where + ": track " + std::to_string(number);
    track.number = number;
    track.album = album;
    track.title = cd_text(track_get_cdtext(entry), PTI_TITLE);
    track.artist = cd_text(track_get_cdtext(entry), PTI_PERFORMER);
    if (track.artist.empty()) {
      track.artist = album_artist;
    }
    if (track.title.empty()) {
      track.title = "Track " + std::to_string(number);
    }
    if (const char* file = track_get_filename(entry)) {
      track.file = (path.parent_path() / file).string();
    }
    if (const long length = track_get_length(entry); length > 0) {
      track.seconds = static_cast<int>((length + frames_per_second / 2) / frames_per_second);
    } else if (const char* file = track_get_filename(entry)) {
      // The last track of its file runs to the file's end.
      const auto audio = read_audio_file(path.parent_path() / file);
      const long start = track_get_start(entry) / frames_per_second;
      if (audio && audio->seconds && *audio->seconds >= start) {
        track.seconds = static_cast<int>(*audio->seconds - start);
      }
    }
    tracks.push_back(std::move(track));
  }
  return tracks;
}

}  // namespace cassette::tracks
