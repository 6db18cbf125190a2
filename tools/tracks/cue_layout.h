#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace cassette::tracks {

inline constexpr std::int64_t cue_frames_per_second = 75;

// Where the tracks of a CUE sheet lie in its audio files, from its FILE,
// TRACK and INDEX lines. A track starts at its INDEX 01, or at its INDEX 00
// when it has no other; the first track at its first index, so that no music
// of the files is left out.
struct CueLayout {
  struct Start {
    std::size_t file;    // in `files`
    std::int64_t frame;  // from the file's start, in 1/75 s
    int line;            // of the TRACK
  };
  std::vector<std::string> files;
  std::vector<Start> starts;
};

struct CueProblem {
  int line;
  std::string what;
};

// The layout of the sheet's lines (in order, from line 1), or the first
// problem with it.
std::variant<CueLayout, CueProblem> cue_layout(const std::vector<std::string>& lines);

// Each track's length in frames: to the next track's start, so that a gap
// between INDEX 00 and INDEX 01 belongs to the track before it (as the
// gaps-appended layout has it), and the last track of its file to the end
// of that file and of any files after it without a track's start. Nothing
// for a track whose length needs a file whose length is unknown; a problem
// for a track that would end before it starts.
std::variant<std::vector<std::optional<std::int64_t>>, CueProblem> cue_track_frames(
    const CueLayout& layout, const std::vector<std::optional<std::int64_t>>& file_frames);

}  // namespace cassette::tracks
