#pragma once

#include <filesystem>
#include <optional>

#include "tracks/track.h"

namespace cassette::tracks {

// Whether the file's name is that of an audio file the tool reads: MP3,
// FLAC, Ogg Vorbis, Opus, M4A or WAV.
bool is_audio_name(const std::filesystem::path& path);

// The tags and the length of an audio file, from its headers (nothing is
// decoded); nothing when TagLib cannot read it. A file without a title tag
// has its name, without the extension, for its title.
std::optional<Track> read_audio_file(const std::filesystem::path& path);

}  // namespace cassette::tracks
