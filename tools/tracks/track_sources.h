#pragma once

#include <cstddef>
#include <istream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "output/diagnostics.h"
#include "tracks/track.h"

namespace cassette::tracks {

struct SourceTracks {
  std::vector<Track> tracks;
  // Whether the sources hold more tracks than were asked for; those past
  // them, and the sources after, are not read.
  bool more = false;
  // The cassette name the sources suggest: the first album tag, else the
  // first source's name without its extension; none for standard input.
  std::optional<std::string> name;
};

inline constexpr std::size_t every_track = std::numeric_limits<std::size_t>::max();

// Reads each source in order, of the kind its content and name show: "-"
// (a text list on `standard_input`), a directory of audio files, an audio
// file of any kind TagLib reads, or a text: an M3U or M3U8 playlist, a CUE
// sheet or a text list. Each problem is told with its source and line; the
// tracks that could be read are kept, up to `most` of them.
SourceTracks read_sources(const std::vector<std::string>& sources, std::istream& standard_input,
                          output::Diagnostics& diagnostics, std::size_t most = every_track);

}  // namespace cassette::tracks
