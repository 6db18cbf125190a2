#pragma once

#include <filesystem>
#include <string_view>

#include "output/diagnostics.h"
#include "tracks/text_lines.h"
#include "tracks/track_list.h"

namespace cassette::tracks {

bool looks_like_m3u(std::string_view start);

// The entries of an M3U or M3U8 playlist in order. An entry after
// "#EXTINF:seconds [attributes],Artist - Title" takes its duration and texts
// from there; any other entry is read from the audio file it names, beside
// the playlist when the name is relative (see entry_path). A URL is never
// fetched: without an #EXTINF line it is told.
void read_m3u(TextLines& lines, const std::filesystem::path& path, TrackList& tracks,
              output::Diagnostics& diagnostics);

}  // namespace cassette::tracks
