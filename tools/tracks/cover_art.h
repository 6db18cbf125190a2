#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "output/diagnostics.h"
#include "tracks/track.h"

namespace cassette::tracks {

// The bytes of a picture file (a PNG or JPEG, as a rule; what they are is told where they are
// decoded) and where they came from, for messages.
struct CoverArt {
  std::string bytes;
  std::string origin;
};

// The picture embedded in an audio file's tags, the front cover where it has several: ID3v2's
// APIC (MP3, WAV), FLAC's PICTURE, MP4's covr, Vorbis comments' METADATA_BLOCK_PICTURE (Ogg
// Vorbis, Opus).
std::optional<CoverArt> embedded_cover(const std::filesystem::path& audio);

// The first of cover.jpg, folder.jpg, front.jpg and cover.png in the directory, whatever the
// case of their letters.
std::optional<CoverArt> cover_beside(const std::filesystem::path& directory);

// The record's cover: embedded in the first track's file that has one, else beside the tracks'
// files, in the order of the tracks.
std::optional<CoverArt> find_cover(const std::vector<Track>& tracks);

// A picture file named by the user; nothing, and the problem told, when it cannot be read.
std::optional<CoverArt> read_cover_file(const std::filesystem::path& path,
                                        output::Diagnostics& diagnostics);

}  // namespace cassette::tracks
