#pragma once

#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "output/diagnostics.h"
#include "tracks/track.h"

namespace cassette::tracks {

struct SourceTracks {
  std::vector<Track> tracks;
  // The cassette name the sources suggest: the first album tag, else the
  // first source's name without its extension; none for standard input.
  std::optional<std::string> name;
};

// Reads each source in order, of the kind its name and content show: "-"
// (a text list on `standard_input`), a directory of audio files, an M3U or
// M3U8 playlist, a CUE sheet, an audio file, or else a text list. Each
// problem is told with its source and line; the tracks that could be read
// are kept.
SourceTracks read_sources(const std::vector<std::string>& sources, std::istream& standard_input,
                          output::Diagnostics& diagnostics);

}  // namespace cassette::tracks
