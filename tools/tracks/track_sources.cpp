#include "tracks/track_sources.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <tuple>

#include "tracks/audio_tags.h"
#include "tracks/cue_sheet.h"
#include "tracks/m3u_playlist.h"
#include "tracks/text_list.h"

namespace cassette::tracks {

namespace {

namespace fs = std::filesystem;

// A list longer than this is no list of a cassette's titles.
constexpr std::uintmax_t longest_list = 16 << 20;

std::string extension_of(const fs::path& path) {
  std::string extension = path.extension().string();
  std::ranges::transform(extension, extension.begin(), [](unsigned char c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  });
  return extension;
}

std::optional<std::string> contents_of(std::istream& in) {
  std::string content;
  std::array<char, 65536> block;
  while (in.read(block.data(), block.size()) || in.gcount() > 0) {
    content.append(block.data(), static_cast<std::size_t>(in.gcount()));
    if (content.size() > longest_list) {
      return std::nullopt;
    }
  }
  if (in.bad()) {
    return std::nullopt;
  }
  return content;
}

// The audio files of a directory in the order of their track numbers, those
// without one after them, by name.
std::vector<Track> read_directory(const fs::path& directory, output::Diagnostics& diagnostics) {
  std::error_code error;
  std::vector<fs::path> names;
  for (fs::directory_iterator entry(directory, error), end; !error && entry != end;
       entry.increment(error)) {
    if (is_audio_name(entry->path()) && entry->is_regular_file(error)) {
      names.push_back(entry->path());
    }
  }
  if (error) {
    diagnostics.problem(directory.string(), error.message());
    return {};
  }
  std::vector<Track> tracks;
  for (const fs::path& name : names) {
    if (auto track = read_audio_file(name)) {
      tracks.push_back(std::move(*track));
    } else {
      diagnostics.problem(name.string(), "not an audio file that can be read");
    }
  }
  std::ranges::stable_sort(tracks, {}, [](const Track& track) {
    return std::tuple(track.number == 0, track.number, track.origin);
  });
  if (tracks.empty() && names.empty()) {
    diagnostics.problem(directory.string(), "holds no audio files");
  }
  return tracks;
}

std::vector<Track> read_file(const fs::path& path, output::Diagnostics& diagnostics) {
  const std::string extension = extension_of(path);
  if (is_audio_name(path)) {
    if (auto track = read_audio_file(path)) {
      return {std::move(*track)};
    }
    diagnostics.problem(path.string(), "not an audio file that can be read");
    return {};
  }
  std::ifstream in(path, std::ios::binary);
  const std::optional<std::string> content = in ? contents_of(in) : std::nullopt;
  if (!content) {
    diagnostics.problem(path.string(),
                        in ? "too large or unreadable for a list of titles" : "cannot be read");
    return {};
  }
  if (extension == ".m3u" || extension == ".m3u8" || looks_like_m3u(*content)) {
    return read_m3u(*content, path, diagnostics);
  }
  if (extension == ".cue" || looks_like_cue_sheet(*content)) {
    return read_cue_sheet(*content, path, diagnostics);
  }
  return read_text_list(*content, path.string(), diagnostics);
}

// A directory's name, or a file's without its extension.
std::string name_of(const std::string& source) {
  fs::path path = fs::absolute(source).lexically_normal();
  if (!path.has_filename()) {
    path = path.parent_path();
  }
  std::error_code error;
  return (fs::is_directory(path, error) ? path.filename() : path.stem()).string();
}

// Tags and sheets hold UTF-8 as a rule; a text that is not is told here.
void check_texts(std::vector<Track>& tracks, output::Diagnostics& diagnostics) {
  std::erase_if(tracks, [&](const Track& track) {
    return !(check_utf8(track.title, track.origin, diagnostics) &&
             check_utf8(track.artist, track.origin, diagnostics) &&
             check_utf8(track.album, track.origin, diagnostics));
  });
}

}  // namespace

SourceTracks read_sources(const std::vector<std::string>& sources, std::istream& standard_input,
                          output::Diagnostics& diagnostics) {
  SourceTracks read;
  std::optional<std::string> first_name;
  for (const std::string& source : sources) {
    std::vector<Track> tracks;
    std::error_code error;
    if (source == "-") {
      const std::optional<std::string> content = contents_of(standard_input);
      if (content) {
        tracks = read_text_list(*content, "standard input", diagnostics);
      } else {
        diagnostics.problem("standard input", "too large or unreadable for a list of titles");
      }
    } else if (fs::is_directory(source, error)) {
      tracks = read_directory(source, diagnostics);
    } else if (fs::exists(source, error)) {
      tracks = read_file(source, diagnostics);
    } else {
      diagnostics.problem(source, "no such file or directory");
    }
    if (!first_name && source != "-") {
      first_name = name_of(source);
    }
    check_texts(tracks, diagnostics);
    std::ranges::move(tracks, std::back_inserter(read.tracks));
  }
  const auto with_album =
      std::ranges::find_if(read.tracks, [](const Track& track) { return !track.album.empty(); });
  read.name = with_album != read.tracks.end() ? std::optional(with_album->album) : first_name;
  return read;
}

}  // namespace cassette::tracks
