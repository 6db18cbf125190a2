#pragma once

#include <string_view>

#include "output/diagnostics.h"
#include "tracks/text_lines.h"
#include "tracks/track_list.h"

namespace cassette::tracks {

// The text without the blanks and tabs at its ends.
std::string_view trimmed(std::string_view text);

// A text list: one title a line, a duration (m:ss or h:mm:ss) in front of it
// or behind it after a TAB. Empty lines are passed over.
void read_text_list(TextLines& lines, TrackList& tracks, output::Diagnostics& diagnostics);

}  // namespace cassette::tracks
