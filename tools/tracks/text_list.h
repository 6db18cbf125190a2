#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "output/diagnostics.h"
#include "tracks/track.h"

namespace cassette::tracks {

// The lines of a text source, without their line ends (LF or CR LF), each
// with its number from 1.
struct SourceLine {
  int number;
  std::string_view text;
};
std::vector<SourceLine> source_lines(std::string_view content);

// Whether the bytes are UTF-8; a problem at `where` when they are not.
bool check_utf8(std::string_view text, std::string_view where, output::Diagnostics& diagnostics);

// A text list: one title a line, a duration (m:ss or h:mm:ss) in front of it
// or behind it after a TAB. Empty lines are passed over.
std::vector<Track> read_text_list(std::string_view content, const std::string& source,
                                  output::Diagnostics& diagnostics);

}  // namespace cassette::tracks
