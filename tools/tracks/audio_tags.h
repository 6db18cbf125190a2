#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "tracks/audio_kind.h"
#include "tracks/source_file.h"
#include "tracks/track.h"

namespace cassette::tracks {

// The kind of audio an open file is, by its content first (a regular file's)
// and its name second; nothing when it is neither audio nor named like it.
std::optional<AudioKind> audio_kind_of(const SourceFile& file, const std::filesystem::path& path);

// What reading an audio file gives: its track, or why it gives none ("not a
// regular file", "DSF audio, which this tool cannot read", ...); with a
// track, what of its tags could not be read, if anything.
struct AudioRead {
  std::optional<Track> track;
  std::string told;
};

// The tags and the length of an audio file of that kind, from its headers
// (nothing is decoded). A file without a title tag has its name, without the
// extension, for its title; so has one whose ID3v2 tag holds a title that
// TagLib cannot read, which is told.
AudioRead read_audio(const SourceFile& file, const std::filesystem::path& path, AudioKind kind);

// The same for a file named in a playlist or a CUE sheet, whatever it is:
// a FIFO or a device is refused before anything is read from it.
AudioRead read_audio_file(const std::filesystem::path& path);

}  // namespace cassette::tracks
