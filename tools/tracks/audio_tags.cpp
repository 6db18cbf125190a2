#include "tracks/audio_tags.h"

#include <taglib/fileref.h>
#include <taglib/tag.h>

#include <algorithm>
#include <array>
#include <string_view>

namespace cassette::tracks {

namespace {

std::string lower_case(std::string text) {
  std::ranges::transform(text, text.begin(), [](unsigned char c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  });
  return text;
}

}  // namespace

bool is_audio_name(const std::filesystem::path& path) {
  static constexpr std::array<std::string_view, 8> extensions = {".mp3",  ".flac", ".ogg", ".oga",
                                                                 ".opus", ".m4a",  ".wav", ".mp4"};
  return std::ranges::find(extensions, lower_case(path.extension().string())) != extensions.end();
}

std::optional<Track> read_audio_file(const std::filesystem::path& path) {
  // The lengths that the headers give are exact enough for a cassette side.
  const TagLib::FileRef file(path.c_str(), true, TagLib::AudioProperties::Fast);
  // TagLib takes any bytes for MPEG, finding no frame in them: a file of
  // music has a sample rate.
  if (file.isNull() || file.audioProperties() == nullptr ||
      file.audioProperties()->sampleRate() <= 0) {
    return std::nullopt;
  }
  Track track;
  track.origin = path.string();
  track.file = path.string();
  track.seconds = (file.audioProperties()->lengthInMilliseconds() + 500) / 1000;
  if (const TagLib::Tag* tag = file.tag()) {
    track.title = tag->title().to8Bit(true);
    track.artist = tag->artist().to8Bit(true);
    track.album = tag->album().to8Bit(true);
    track.number = static_cast<int>(tag->track());
  }
  if (track.title.empty()) {
    track.title = path.stem().string();
  }
  return track;
}

}  // namespace cassette::tracks
