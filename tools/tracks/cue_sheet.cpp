/*
 * Turns the lines of a CUE sheet into tracks. The whole sheet is gathered first, because two
 * readers go over it: cue_layout finds where each track starts in the audio files, and libcue
 * gives the titles and performers. The two must agree on the number of tracks before any is added,
 * since a position in the layout and libcue's track number are then taken as the same track. Audio
 * files are opened last, just for the lengths that the layout shows to be needed. A problem with
 * the sheet ends the reading with no track added, while an audio file without a length is only a
 * notice.
 */
#include "tracks/cue_sheet.h"

#include <libcue.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <variant>
#include <vector>

#include "services/values/text.h"
#include "tracks/audio_kind.h"
#include "tracks/audio_tags.h"
#include "tracks/cue_layout.h"
#include "tracks/durations.h"
#include "tracks/entry_path.h"
#include "tracks/standard_error.h"
#include "tracks/text_list.h"

namespace cassette::tracks {

namespace {

// Far longer than the sheet of a CD's 99 tracks.
constexpr std::size_t longest_sheet = 1 << 20;
// libcue's messages told of one sheet; the rest are counted.
constexpr std::size_t messages_told = 3;

struct CdRelease {
  void operator()(Cd* cd) const { cd_delete(cd); }
};
using CdSheet = std::unique_ptr<Cd, CdRelease>;

// Null stands for a missing text block as well as for a missing field, and both become an empty
// string, which sheet_track tests to choose its fallbacks.
std::string cd_text(const Cdtext* text, Pti field) {
  const char* value = text != nullptr ? cdtext_get(field, text) : nullptr;
  return value != nullptr ? value : "";
}

// The word must open a line, spaces around the line aside, so an indented TRACK line counts and a
// title that mentions the word does not.
bool has_word_line(std::string_view content, std::string_view word) {
  while (!content.empty()) {
    const auto end = content.find_first_of("\r\n");
    const std::string_view line = trimmed(content.substr(0, end));
    if (line.starts_with(word)) {
      return true;
    }
    // A CR LF pair is cut as two line ends, which only adds an empty line that matches no word.
    content.remove_prefix(end == std::string_view::npos ? content.size() : end + 1);
  }
  return false;
}

// The sheet's lines, or nothing after a problem.
std::optional<std::vector<std::string>> sheet_lines(TextLines& lines,
                                                    output::Diagnostics& diagnostics) {
  std::vector<std::string> all;
  std::size_t length = 0;
  while (auto line = lines.next()) {
    // The 1 stands for the line end, so that a sheet of nothing but empty lines reaches the limit
    // too.
    length += line->text.size() + 1;
    if (length > longest_sheet) {
      diagnostics.problem(lines.source(), "longer than any CUE sheet");
      return std::nullopt;
    }
    all.resize(static_cast<std::size_t>(line->number) - 1);
    all.push_back(std::move(line->text));
  }
  // Part of a sheet would give wrong lengths, so none of it is used. next() has already told what
  // was wrong with the line.
  if (!lines.all_read()) {
    return std::nullopt;
  }
  return all;
}

// libcue's reading of the sheet, its messages told as problems of the sheet.
CdSheet parsed_sheet(const std::vector<std::string>& lines, const std::string& where,
                     output::Diagnostics& diagnostics) {
  // libcue reads nothing of a last line without its line end.
  std::string text;
  for (const std::string& line : lines) {
    text += line + "\n";
  }
  CdSheet cd;
  // libcue writes its complaints straight to standard error, so the parse has to run inside the
  // capture. A sheet that it cannot parse leaves `cd` null, which read_cue_sheet tests.
  const std::vector<std::string> messages =
      standard_error_lines([&] { cd.reset(cue_parse_string(text.c_str())); });
  // Of five messages, three are told in full and the last problem says that there are 2 more.
  for (std::size_t i = 0; i < std::min(messages.size(), messages_told); ++i) {
    diagnostics.problem(where, "the CUE sheet reader says: " + messages[i]);
  }
  if (messages.size() > messages_told) {
    diagnostics.problem(where, "and " + std::to_string(messages.size() - messages_told) +
                                   " more messages of the CUE sheet reader");
  }
  return cd;
}

// The audio file a FILE line names, or one of the same name but another
// audio extension beside it: EAC names the WAV file that it then encodes.
std::filesystem::path audio_file(const std::string& name, const std::filesystem::path& sheet,
                                 output::Diagnostics& diagnostics) {
  // The calls with an error_code do not throw: a path that cannot be looked up counts as missing,
  // and a directory that cannot be listed ends the search.
  const std::filesystem::path named = entry_path(name, sheet);
  std::error_code error;
  if (std::filesystem::exists(named, error)) {
    return named;
  }
  std::vector<std::filesystem::path> others;
  for (std::filesystem::directory_iterator entry(named.parent_path(), error), end;
       !error && entry != end; entry.increment(error)) {
    if (entry->path().stem() == named.stem() && kind_by_name(entry->path())) {
      others.push_back(entry->path());
    }
  }
  // The missing name goes back as it is, so that file_lengths tells the failed read.
  if (others.empty()) {
    return named;
  }
  // A directory is listed in no fixed order, so the least path is taken: of disc.flac and disc.mp3
  // it is disc.flac on every run.
  const std::filesystem::path other = *std::ranges::min_element(others);
  diagnostics.notice(sheet.string(), "the audio file " + name + " is not there: its length is " +
                                         other.filename().string() + "'s");
  return other;
}

// The length of each of the sheet's files that some track's length needs.
std::vector<std::optional<std::int64_t>> file_lengths(const CueLayout& layout,
                                                      const std::filesystem::path& path,
                                                      output::Diagnostics& diagnostics) {
  std::vector<bool> needed(layout.files.size(), false);
  // A track needs the files from its own up to, but not including, the one where the next track
  // starts. With starts in files 0, 0 and 1 of two, the first track needs none, the second needs
  // file 0 and the last needs file 1.
  for (std::size_t i = 0; i < layout.starts.size(); ++i) {
    const bool last = i + 1 == layout.starts.size();
    const std::size_t end = last ? layout.files.size() : layout.starts[i + 1].file;
    for (std::size_t file = layout.starts[i].file; file < end; ++file) {
      needed[file] = true;
    }
  }
  std::vector<std::optional<std::int64_t>> lengths(layout.files.size());
  for (std::size_t file = 0; file < layout.files.size(); ++file) {
    if (!needed[file]) {
      continue;
    }
    const AudioRead read = read_audio_file(audio_file(layout.files[file], path, diagnostics));
    if (read.track && read.track->seconds) {
      lengths[file] = *read.track->seconds * cue_frames_per_second;
    } else {
      // The length stays empty, so cue_track_frames gives nothing for the tracks that need it and
      // the others keep theirs.
      diagnostics.notice(path.string(), "cannot read the audio file " + layout.files[file] + " (" +
                                            (read.track ? "it has no length" : read.told) +
                                            "): the tracks that end in it have no length");
    }
  }
  return lengths;
}

// `number` counts from 1, as libcue does, and must not pass its track count, or `entry` would be
// null. An empty performer falls back to the sheet's, and an empty title to "Track 7" and the
// like.
Track sheet_track(const CdSheet& cd, int number, const std::filesystem::path& sheet_path,
                  const std::string& where, std::optional<std::int64_t> frames) {
  const ::Track* entry = cd_get_track(cd.get(), number);
  const Cdtext* sheet = cd_get_cdtext(cd.get());
  Track track;
  track.origin = where + ": track " + std::to_string(number);
  track.number = number;
  track.album = cd_text(sheet, PTI_TITLE);
  track.title = cd_text(track_get_cdtext(entry), PTI_TITLE);
  track.artist = cd_text(track_get_cdtext(entry), PTI_PERFORMER);
  if (track.artist.empty()) {
    track.artist = cd_text(sheet, PTI_PERFORMER);
  }
  if (track.title.empty()) {
    track.title = "Track " + std::to_string(number);
  }
  if (const char* file = track_get_filename(entry)) {
    track.file = entry_path(file, sheet_path).string();
  }
  if (frames) {
    // Adding half a second, 37 frames in whole numbers, rounds to the nearest second: 15037 frames
    // give 200 s and 15038 give 201 s. The limit is applied while the value still has 64 bits, so
    // the cast to int cannot overflow.
    track.seconds = static_cast<int>(std::min<std::int64_t>(
        (*frames + cue_frames_per_second / 2) / cue_frames_per_second, longest_duration));
  }
  return track;
}

}  // namespace

// Each search begins at the start of the text, so the order of the two lines does not matter here.
bool looks_like_cue_sheet(std::string_view start) {
  return has_word_line(start, "FILE ") && has_word_line(start, "TRACK ");
}

void read_cue_sheet(TextLines& lines, const std::filesystem::path& path, TrackList& tracks,
                    output::Diagnostics& diagnostics) {
  const std::string where = path.string();
  const auto sheet = sheet_lines(lines, diagnostics);
  if (!sheet) {
    return;
  }
  // Checked before libcue sees the sheet, so that a fault found here is told with its line number
  // and without libcue's messages beside it.
  const auto layout = cue_layout(*sheet);
  if (const auto* problem = std::get_if<CueProblem>(&layout)) {
    diagnostics.problem(where + ":" + std::to_string(problem->line), problem->what);
    return;
  }
  const CdSheet cd = parsed_sheet(*sheet, where, diagnostics);
  const CueLayout& places = std::get<CueLayout>(layout);
  // `cd` is tested first because the count is read through it. Unequal counts would pair titles
  // with the lengths of other tracks.
  if (!cd || cd_get_ntrack(cd.get()) == 0 ||
      static_cast<std::size_t>(cd_get_ntrack(cd.get())) != places.starts.size()) {
    diagnostics.problem(where, "not a CUE sheet with tracks");
    return;
  }
  const auto frames = cue_track_frames(places, file_lengths(places, path, diagnostics));
  if (const auto* problem = std::get_if<CueProblem>(&frames)) {
    diagnostics.problem(where + ":" + std::to_string(problem->line), problem->what);
    return;
  }
  const auto& lengths = std::get<std::vector<std::optional<std::int64_t>>>(frames);
  for (std::size_t i = 0; i < lengths.size(); ++i) {
    // A false from add ends the reading. The lengths count from 0 and the tracks from 1.
    if (!tracks.add(sheet_track(cd, static_cast<int>(i) + 1, path, where, lengths[i]))) {
      return;
    }
  }
}

}  // namespace cassette::tracks
