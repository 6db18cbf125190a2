#pragma once

#include <filesystem>
#include <string_view>

#include "output/diagnostics.h"
#include "tracks/text_lines.h"
#include "tracks/track_list.h"

namespace cassette::tracks {

// Whether the text reads as a CUE sheet: a FILE line and a TRACK line.
bool looks_like_cue_sheet(std::string_view start);

// The tracks of a CUE sheet: titles and performers read with libcue (whose
// own messages become problems), the album from the sheet's title, each
// length from the index times (see cue_layout) and the lengths of the audio
// files beside the sheet. An audio file that cannot be read is told, and
// the tracks whose lengths need it have none.
void read_cue_sheet(TextLines& lines, const std::filesystem::path& path, TrackList& tracks,
                    output::Diagnostics& diagnostics);

}  // namespace cassette::tracks
