#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "output/diagnostics.h"
#include "tracks/track.h"

namespace cassette::tracks {

bool looks_like_m3u(std::string_view content);

// The entries of an M3U or M3U8 playlist in order. An entry after
// "#EXTINF:seconds,Artist - Title" takes its duration and texts from there;
// any other entry is read from the audio file it names, beside the playlist
// when the name is relative.
std::vector<Track> read_m3u(std::string_view content, const std::filesystem::path& path,
                            output::Diagnostics& diagnostics);

}  // namespace cassette::tracks
