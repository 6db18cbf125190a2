/*
 * Reads the lines of a CUE sheet into the files it names and the start of each track, then works
 * out how long each track runs. cue_layout goes through the lines once, each command building on
 * the last FILE and TRACK above it, and stops at the first line it cannot take. cue_track_frames
 * needs that layout and the files' lengths in the same order; it adds up across files, since a
 * track may begin in one and end in another. Times are counted in frames throughout.
 */
#include "tracks/cue_layout.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

namespace cassette::tracks {

namespace {

// Takes the first word off `text`, so that repeated calls walk along a line. The blanks behind the
// word stay for the next call to skip, and an empty result means that no word was left.
std::string_view next_word(std::string_view& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) {
    text = {};
    return {};
  }
  text.remove_prefix(first);
  const auto end = text.find_first_of(" \t");
  // For the last word `end` is npos, and substr then takes all that remains.
  const std::string_view word = text.substr(0, end);
  text.remove_prefix(word.size());
  return word;
}

std::string upper(std::string_view word) {
  std::string text(word);
  std::ranges::transform(text, text.begin(), [](unsigned char c) {
    return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  });
  return text;
}

// A FILE line's name: in double quotes, or its first word.
std::optional<std::string> file_name(std::string_view rest) {
  const auto first = rest.find_first_not_of(" \t");
  if (first == std::string_view::npos) {
    return std::nullopt;
  }
  rest.remove_prefix(first);
  if (rest.front() != '"') {
    return std::string(next_word(rest));
  }
  const auto close = rest.find('"', 1);
  // A quote that is not closed or a name of no letters is refused. What follows the name is not
  // looked at: "Side A.wav" WAVE gives Side A.wav.
  if (close == std::string_view::npos || close == 1) {
    return std::nullopt;
  }
  return std::string(rest.substr(1, close - 1));
}

std::optional<std::int64_t> number_of(std::string_view digits, std::size_t most_digits) {
  std::int64_t value = 0;
  const auto end = digits.data() + digits.size();
  const auto [stop, error] = std::from_chars(digits.data(), end, value);
  // from_chars stops at the first character that is no digit and accepts a minus sign, so both are
  // ruled out here: "07" gives 7, while "-1", "7x" and an empty text give nothing.
  if (digits.empty() || digits.size() > most_digits || digits.front() == '-' ||
      error != std::errc() || stop != end) {
    return std::nullopt;
  }
  return value;
}

// "mm:ss:ff" in frames.
std::optional<std::int64_t> index_time(std::string_view time) {
  const auto first = time.find(':');
  const auto second = time.rfind(':');
  // With a single colon, find and rfind meet at the same place. A third colon would fall into the
  // text of the seconds, where number_of refuses it.
  if (first == std::string_view::npos || first == second) {
    return std::nullopt;
  }
  // Minutes may pass 99, as one file can hold more than a CD; five digits stay far from
  // overflowing the count of frames.
  const auto minutes = number_of(time.substr(0, first), 5);
  const auto seconds = number_of(time.substr(first + 1, second - first - 1), 2);
  const auto frames = number_of(time.substr(second + 1), 2);
  if (!minutes || !seconds || !frames || *seconds >= 60 || *frames >= cue_frames_per_second) {
    return std::nullopt;
  }
  // At a CD's 75 frames a second, 01:02:03 is (60 + 2) * 75 + 3 = 4653.
  return (*minutes * 60 + *seconds) * cue_frames_per_second + *frames;
}

bool is_command(std::string_view command) {
  static constexpr std::array<std::string_view, 22> commands = {
      "FILE",       "TRACK",    "INDEX",   "TITLE",     "PERFORMER", "SONGWRITER",
      "COMPOSER",   "ARRANGER", "MESSAGE", "DISC_ID",   "GENRE",     "TOC_INFO1",
      "TOC_INFO2",  "UPC_EAN",  "ISRC",    "SIZE_INFO", "REM",       "CATALOG",
      "CDTEXTFILE", "FLAGS",    "PREGAP",  "POSTGAP"};
  // A blank line has an empty command and passes. The commands that cue_layout does not act on are
  // listed so that they are skipped and not refused.
  return command.empty() || std::ranges::find(commands, command) != commands.end();
}

// One track's indexes as the sheet gives them.
struct TrackIndexes {
  // The number of the TRACK line, which problems found after the lines are read point to.
  int line;
  std::optional<CueLayout::Start> first;
  std::optional<CueLayout::Start> index_one;
};

CueLayout::Start start_of(const TrackIndexes& track, bool first_of_sheet) {
  // The sheet's first track begins at its first index, so that what comes before its INDEX 01 is
  // kept. A later track begins at INDEX 01, which leaves its lead-in from INDEX 00 to the track
  // above. `first` must be set, which the caller checks.
  if (first_of_sheet || !track.index_one) {
    return *track.first;
  }
  return *track.index_one;
}

}  // namespace

std::variant<CueLayout, CueProblem> cue_layout(const std::vector<std::string>& lines) {
  CueLayout layout;
  std::vector<TrackIndexes> tracks;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    std::string_view rest = lines[i];
    const std::string command = upper(next_word(rest));
    if (!is_command(command)) {
      return CueProblem{number, "not a line of a CUE sheet"};
    }
    if (command == "FILE") {
      const auto name = file_name(rest);
      if (!name) {
        return CueProblem{number, "a FILE line without the file's name"};
      }
      layout.files.push_back(*name);
    } else if (command == "TRACK") {
      if (layout.files.empty()) {
        return CueProblem{number, "a TRACK before any FILE line"};
      }
      tracks.push_back({number, std::nullopt, std::nullopt});
    } else if (command == "INDEX") {
      // Two statements, because each next_word moves `rest` on: the number must be taken before
      // the time.
      const auto index = number_of(next_word(rest), 2);
      const auto time = index_time(next_word(rest));
      if (tracks.empty() || !index || !time) {
        return CueProblem{number, tracks.empty() ? "an INDEX before any TRACK line"
                                                 : "an INDEX line without its number and time "
                                                   "(mm:ss:ff)"};
      }
      TrackIndexes& track = tracks.back();
      // The file is the last one named above this INDEX, not above its TRACK, so INDEX 00 may lie
      // at the end of one file and INDEX 01 in the next. A track needs a FILE line before it, so
      // size() - 1 cannot wrap round.
      const CueLayout::Start start{layout.files.size() - 1, *time, track.line};
      if (!track.first) {
        track.first = start;
      }
      if (*index == 1) {
        track.index_one = start;
      }
    }
  }
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    // Known just after the last line, since an INDEX may follow its TRACK at any distance.
    if (!tracks[i].first) {
      return CueProblem{tracks[i].line, "a TRACK without an INDEX line"};
    }
    layout.starts.push_back(start_of(tracks[i], i == 0));
  }
  return layout;
}

// `file_frames` must have an entry for each of the layout's files, with nothing where the length
// is not known.
std::variant<std::vector<std::optional<std::int64_t>>, CueProblem> cue_track_frames(
    const CueLayout& layout, const std::vector<std::optional<std::int64_t>>& file_frames) {
  std::vector<std::optional<std::int64_t>> lengths;
  for (std::size_t i = 0; i < layout.starts.size(); ++i) {
    const CueLayout::Start& start = layout.starts[i];
    const bool last = i + 1 == layout.starts.size();
    const std::size_t end_file = last ? layout.files.size() : layout.starts[i + 1].file;
    // Counts from minus the track's own start, adds the whole files up to the next track's, then
    // that track's start. From frame 1000 of a file of 18000 to frame 150 of the next: -1000 +
    // 18000 + 150 = 17150. Within one file no file is added: 1000 to 5000 is 4000.
    std::optional<std::int64_t> length = -start.frame;
    // Whole files from this track's to the one where the next track starts.
    for (std::size_t file = start.file; file < end_file && length; ++file) {
      // One unknown file makes the track's length unknown and ends the loop. A track that ends in
      // the file it starts in does not need the file's length, and keeps its own.
      length = file_frames[file] ? std::optional(*length + *file_frames[file]) : std::nullopt;
    }
    if (length && !last) {
      *length += layout.starts[i + 1].frame;
    }
    // A length of 0 passes. Below that, the problem points to the next track's line, or to this
    // one's when it is the last.
    if (length && *length < 0) {
      return CueProblem{last ? start.line : layout.starts[i + 1].line,
                        last ? "the track starts after the end of its file"
                             : "the track starts before the one above it"};
    }
    lengths.push_back(length);
  }
  return lengths;
}

}  // namespace cassette::tracks
