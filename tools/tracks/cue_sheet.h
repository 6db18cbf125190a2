#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "output/diagnostics.h"
#include "tracks/track.h"

namespace cassette::tracks {

// Whether the text reads as a CUE sheet: a FILE line and a TRACK line.
bool looks_like_cue_sheet(std::string_view content);

// The tracks of a CUE sheet, read with libcue: titles and performers, the
// album from the sheet's title, each length from the index times and, for
// the last track of a file, the length of that file (beside the sheet).
std::vector<Track> read_cue_sheet(std::string_view content, const std::filesystem::path& path,
                                  output::Diagnostics& diagnostics);

}  // namespace cassette::tracks
