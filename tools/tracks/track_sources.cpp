/*
 * Reads the sources in turn into one bounded list. Standard input goes straight to the text list
 * reader, while a path is tried as a directory, then as audio, then as text. The tracks a source
 * added are marked with its index before the next source is read. At the end, tracks whose texts
 * are not UTF-8 are dropped, and only then is a name chosen from the first album left or from the
 * first path. Problems go to the diagnostics and do not stop the sources that follow.
 */
#include "tracks/track_sources.h"

#include <algorithm>
#include <filesystem>
#include <span>
#include <system_error>
#include <tuple>

#include "tracks/audio_tags.h"
#include "tracks/cue_sheet.h"
#include "tracks/m3u_playlist.h"
#include "tracks/source_file.h"
#include "tracks/text_list.h"
#include "tracks/track_list.h"
#include "tracks/utf8_text.h"

namespace cassette::tracks {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view neither = "not a track list or an audio file this tool reads";

std::string extension_of(const fs::path& path) {
  std::string extension = path.extension().string();
  // Lowers ASCII letters only, whatever the locale, so ".M3U" matches ".m3u" and the bytes of
  // other characters stay as they are.
  std::ranges::transform(extension, extension.begin(), [](unsigned char c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  });
  return extension;
}

// The track of an audio source; what was told of it, a problem without it
// and a notice with it.
std::optional<Track> taken(AudioRead read, const fs::path& path, output::Diagnostics& diagnostics) {
  if (!read.track) {
    diagnostics.problem(path.string(), read.told);
  } else if (!read.told.empty()) {
    diagnostics.notice(path.string(), read.told);
  }
  return std::move(read.track);
}

// A directory's tracks in the order of their track numbers, those without
// one after them, by name.
bool comes_before(const Track& one, const Track& other) {
  // False sorts before true, so track 7 comes before a track numbered 0. Equal numbers fall back
  // to comparing the origins as plain strings, where "10" precedes "2".
  return std::tuple(one.number == 0, one.number, one.origin) <
         std::tuple(other.number == 0, other.number, other.origin);
}

// Reads every file of the directory that is audio, telling each that cannot
// be read; of the tracks only the first that the list has room for are kept,
// so that a directory of any size costs no more memory than those.
void read_directory(const fs::path& directory, TrackList& tracks,
                    output::Diagnostics& diagnostics) {
  const std::size_t room = tracks.room();
  std::vector<Track> first;
  bool any_audio = false;
  std::error_code error;
  for (fs::directory_iterator entry(directory, error), end; !error && entry != end;
       entry.increment(error)) {
    const fs::path& path = entry->path();
    const SourceFile file(path);
    if (file.is_open() && file.type() == SourceFile::Type::directory) {
      continue;
    }
    // A file that cannot be opened is judged by its name alone: one named like audio is told with
    // its error, any other is passed over silently.
    const auto kind = file.is_open() ? audio_kind_of(file, path) : kind_by_name(path);
    if (!kind) {
      continue;
    }
    // Set before the reading, so a directory whose audio files all fail is not also told to hold
    // none.
    any_audio = true;
    auto track = file.is_open() ? taken(read_audio(file, path, *kind), path, diagnostics)
                                : taken({std::nullopt, file.error()}, path, diagnostics);
    if (!track) {
      continue;
    }
    first.push_back(std::move(*track));
    // The heap keeps the track that comes last at its front, which is the one to drop when there
    // are too many. With room for 2 and the numbers 3, 1, 2 read in that order, the third push
    // makes 3 leave and 1 and 2 stay.
    std::ranges::push_heap(first, comes_before);
    if (first.size() > room) {
      std::ranges::pop_heap(first, comes_before);
      first.pop_back();
      tracks.passed_over();
    }
  }
  if (error) {
    diagnostics.problem(directory.string(), error.message());
  }
  // Needs the heap order kept above and leaves the tracks in ascending order, ready to be added.
  std::ranges::sort_heap(first, comes_before);
  for (Track& track : first) {
    tracks.add(std::move(track));
  }
  if (!any_audio && !error) {
    diagnostics.problem(directory.string(), "holds no audio files");
  }
}

void read_text(TextLines& lines, const fs::path& path, TrackList& tracks,
               output::Diagnostics& diagnostics) {
  if (!lines.is_text()) {
    diagnostics.problem(lines.source(), neither);
    return;
  }
  const std::string extension = extension_of(path);
  // The order of the tests matters: a playlist's extension or start is checked first, so a ".cue"
  // file that starts like an M3U is read as an M3U. A text that matches neither kind is a plain
  // list.
  if (extension == ".m3u" || extension == ".m3u8" || looks_like_m3u(lines.start())) {
    read_m3u(lines, path, tracks, diagnostics);
  } else if (extension == ".cue" || looks_like_cue_sheet(lines.start())) {
    read_cue_sheet(lines, path, tracks, diagnostics);
  } else {
    read_text_list(lines, tracks, diagnostics);
  }
}

void read_file(const fs::path& path, TrackList& tracks, output::Diagnostics& diagnostics) {
  SourceFile file(path);
  if (!file.is_open()) {
    diagnostics.problem(path.string(), file.error());
    return;
  }
  if (file.type() == SourceFile::Type::directory) {
    read_directory(path, tracks, diagnostics);
    return;
  }
  if (const auto kind = audio_kind_of(file, path)) {
    if (auto track = taken(read_audio(file, path, *kind), path, diagnostics)) {
      tracks.add(std::move(*track));
    }
    return;
  }
  TextLines lines(file.stream(), path.string(), diagnostics);
  read_text(lines, path, tracks, diagnostics);
}

// A directory's name, or a file's without its extension.
std::string name_of(const std::string& source) {
  // Made absolute and normal so that "." gets the name of the current directory. A path such as
  // "music/" keeps its trailing separator and so has no filename; its parent path is then "music"
  // itself.
  fs::path path = fs::absolute(source).lexically_normal();
  if (!path.has_filename()) {
    path = path.parent_path();
  }
  std::error_code error;
  // A directory keeps its full name, since the stem would cut "Vol. 2" down to "Vol".
  return (fs::is_directory(path, error) ? path.filename() : path.stem()).string();
}

// TagLib gives UTF-8; a text of a tag that is not (a lone surrogate) is told.
void check_texts(std::vector<Track>& tracks, output::Diagnostics& diagnostics) {
  std::erase_if(tracks, [&](const Track& track) {
    const bool utf8 = utf8_characters(track.title) && utf8_characters(track.artist) &&
                      utf8_characters(track.album);
    if (!utf8) {
      diagnostics.problem(track.origin, "not UTF-8 text");
    }
    return !utf8;
  });
}

}  // namespace

SourceTracks read_sources(const std::vector<std::string>& sources, std::istream& standard_input,
                          output::Diagnostics& diagnostics, std::size_t most) {
  TrackList tracks(most);
  std::optional<std::string> first_name;
  for (const std::string& source : sources) {
    // Tests for a track beyond the limit, not for a full list: when the list is exactly full, the
    // next source is still read to learn whether there are more.
    if (tracks.more()) {
      break;
    }
    const std::size_t before = tracks.tracks().size();
    if (source == "-") {
      TextLines lines(standard_input, "standard input", diagnostics);
      if (lines.is_text()) {
        read_text_list(lines, tracks, diagnostics);
      } else {
        diagnostics.problem("standard input", neither);
      }
    } else {
      read_file(source, tracks, diagnostics);
      // Standard input leaves this unset, so a path after "-" can still give the name.
      if (!first_name) {
        first_name = name_of(source);
      }
    }
    // With 3 tracks before and 5 after, those at 3 and 4 belong to this source. Its index is the
    // distance from the first element, which needs `source` to be a reference into the vector, not
    // a copy.
    for (Track& track : std::span(tracks.tracks()).subspan(before)) {
      track.source = static_cast<std::size_t>(&source - sources.data());
    }
  }
  SourceTracks read{std::move(tracks.tracks()), tracks.more(), std::nullopt};
  // Must come before the search for an album, or a dropped track could name the cassette.
  check_texts(read.tracks, diagnostics);
  const auto with_album =
      std::ranges::find_if(read.tracks, [](const Track& track) { return !track.album.empty(); });
  read.name = with_album != read.tracks.end() ? std::optional(with_album->album) : first_name;
  return read;
}

}  // namespace cassette::tracks
