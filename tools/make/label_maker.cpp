/*
 * Plans the labels from the sources and options, then writes and prints them. Maker::plan reads
 * the tracks, divides them into sides, fits the lines that the sides share and then each side's
 * titles. Problems gather in the shared Diagnostics, and plan looks at it only where the next
 * steps need sound results, so one run can tell several problems. Steps that fail hand back empty
 * values meanwhile, and the last check keeps those out of the result. No label file is written
 * until write_labels receives a complete plan.
 */
#include "make/label_maker.h"

#include <algorithm>
#include <variant>

#include "authoring/label_limits.h"
#include "labelfile/label_file.h"
#include "make/durations.h"
#include "make/label_fit.h"
#include "make/pc_text.h"
#include "make/tape_sides.h"
#include "make/title_format.h"
#include "make/track_sources.h"
#include "platform/codec/pc_charset.h"
#include "services/channels/field_reader.h"

namespace cassette::make {

namespace {

// The longest side that the label file reads back whole.
constexpr int longest_side = static_cast<int>(longest_field);

// One side's part of the tracks and its label.
struct Side {
  std::string letter;  // "A", "B", or empty without a tape
  std::size_t first = 0;
  std::size_t count = 0;
  Text path;
  LabelRecord label;
};

// Lives for one plan_labels call: it keeps references to the options and streams, and one
// transcoder for all the texts.
class Maker {
 public:
  Maker(const MakeOptions& options, MakeStreams& streams)
      : options_(options), streams_(streams), diagnostics_(streams.diagnostics) {}

  // The PC text of a UTF-8 text, told when characters were changed.
  Text pc_text(const std::string& utf8, const std::string& where) {
    // This has to be tested first, because the transcoder turns bytes that are not UTF-8 into an
    // empty text without a word.
    if (!utf8_characters(utf8)) {
      diagnostics_.problem(where, "not UTF-8 text");
      return {};
    }
    const PcTranscoder::Result converted = transcoder_.convert(utf8);
    if (converted.changed) {
      diagnostics_.notice(where, "\"" + utf8 + "\" has characters the PC character set lacks: " +
                                     "written as \"" + pc_to_utf8(converted.text) + "\"");
    }
    return converted.text;
  }

  // A side is a range of the track list, not a copy. Without a tape one side with no letter takes
  // everything; with a tape there are two sides, even when B gets no tracks.
  std::vector<Side> sides_of(const std::vector<Track>& tracks) {
    if (!options_.tape) {
      Side whole;
      whole.count = tracks.size();
      return {whole};
    }
    std::vector<int> seconds;
    for (const Track& track : tracks) {
      if (!track.seconds) {
        diagnostics_.problem(track.origin, "no duration, which --tape needs");
      }
      // The 0 only keeps the list in step with the tracks: a missing duration is a problem, so the
      // split below is not reached with it.
      seconds.push_back(track.seconds.value_or(0));
    }
    if (diagnostics_.failed()) {
      return {};
    }
    const auto split = split_sides(seconds, *options_.tape);
    if (const auto* problem = std::get_if<std::string>(&split)) {
      diagnostics_.problem("", *problem);
      return {};
    }
    // With 8 tracks and a split at 5, side A is tracks 0 to 4 and side B starts at index 5 with a
    // count of 3.
    const std::size_t side_a = std::get<std::size_t>(split);
    std::vector<Side> sides(2);
    sides[0].letter = "A";
    sides[0].count = side_a;
    sides[1].letter = "B";
    sides[1].first = side_a;
    sides[1].count = tracks.size() - side_a;
    return sides;
  }

  void summarise(const std::vector<Side>& sides, const std::vector<Track>& tracks,
                 const std::vector<std::string>& titles) {
    std::ostream& out = streams_.standard_output;
    for (const Side& side : sides) {
      int running = 0;
      bool known = true;
      for (std::size_t i = side.first; i < side.first + side.count; ++i) {
        // An unknown duration adds 0 and clears `known`, which keeps an incomplete total from
        // being printed.
        running += tracks[i].seconds.value_or(0);
        known = known && tracks[i].seconds.has_value();
      }
      out << (side.letter.empty() ? "Label" : "Side " + side.letter) << " ("
          << pc_to_utf8(side.path) << "): " << side.count
          << (side.count == 1 ? " track" : " tracks");
      if (known) {
        out << ", " << format_duration(running);
      }
      if (options_.tape) {
        // This cannot go below zero: split_sides has already refused a side that runs over, and
        // sides_of has refused unknown durations.
        out << " of " << format_duration(options_.tape->side_seconds) << ", "
            << format_duration(options_.tape->side_seconds - running) << " left";
      }
      out << '\n';
      for (std::size_t i = side.first; i < side.first + side.count; ++i) {
        out << "  " << i - side.first + 1 << ". " << titles[i];
        if (tracks[i].seconds) {
          out << "  " << format_duration(*tracks[i].seconds);
        }
        out << '\n';
      }
    }
  }

  // The line as given, in the PC set and fitted; a problem when it does not.
  Text fitted_line(const std::string& utf8, int longest, const std::string& what) {
    // The empty text stands in after a problem that is already told, so plan can go on to check
    // the other lines.
    return fit_line(pc_text(utf8, what), longest, what, options_.shorten, diagnostics_)
        .value_or(Text{});
  }

  // The lines that the file stores with their double quotes changed.
  void tell_changed_quotes(const Side& side) {
    const LabelRecord& label = side.label;
    // The pointers refer to the side's own label, which stays unchanged while they are used.
    std::vector<const Text*> lines = {&label.name};
    for (const Text& line : label.lines) {
      lines.push_back(&line);
    }
    for (const Text& line : label.bottom_lines) {
      lines.push_back(&line);
    }
    lines.push_back(&label.side);
    for (const Text* line : lines) {
      if (stored_line_changes_quotes(*line)) {
        diagnostics_.notice(pc_to_utf8(side.path),
                            "\"" + pc_to_utf8(*line) +
                                "\" is stored with apostrophes for its "
                                "double quotes, since the line holds a comma or begins with one");
      }
    }
  }

  std::optional<std::vector<PlannedLabel>> plan() {
    const SourceTracks read = read_sources(options_.sources, streams_.standard_input, diagnostics_);
    if (diagnostics_.failed()) {
      return std::nullopt;
    }
    if (read.tracks.empty()) {
      diagnostics_.problem("", "the sources hold no titles");
      return std::nullopt;
    }
    // Only standard input alone has no name, and the command line asks for one then.
    const std::string name = options_.name.value_or(read.name.value_or(""));
    // Titles and tracks share their indexes from here on: titles[i] is printed and fitted with the
    // duration and origin of tracks[i].
    const std::vector<std::string> titles = format_titles(read.tracks, options_.title_format);
    std::vector<Side> sides = sides_of(read.tracks);
    if (diagnostics_.failed()) {
      return std::nullopt;
    }
    const Text cassette_name = fitted_line(name, longest_name, "the cassette name");
    std::array<Text, bottom_line_count> bottom_lines;
    // The options may hold at most bottom_line_count lines, the size of the array; the places they
    // do not fill stay empty.
    for (std::size_t j = 0; j < options_.bottom_lines.size(); ++j) {
      bottom_lines[j] = fitted_line(options_.bottom_lines[j], longest_bottom_line,
                                    "bottom line " + std::to_string(j + 1));
    }
    const Text side_text = fitted_line(options_.side.value_or(""), longest_side, "the side");
    for (Side& side : sides) {
      side.path = label_path(options_.output, cassette_name, side.letter);
    }
    // The summary comes before the titles are fitted, so it shows them uncut and in UTF-8, and it
    // appears even when they turn out not to fit. It needs the paths set just above.
    if (options_.summary) {
      summarise(sides, read.tracks, titles);
    }
    for (Side& side : sides) {
      SideTitles side_titles{side.letter.empty() ? "the label" : "side " + side.letter, {}, {}};
      for (std::size_t i = side.first; i < side.first + side.count; ++i) {
        // Conversion must come before fitting, because one character can become several when it is
        // transliterated and the widths count the converted text.
        side_titles.titles.push_back(pc_text(titles[i], read.tracks[i].origin));
        side_titles.origins.push_back(read.tracks[i].origin);
      }
      const auto lines = fit_titles(side_titles, options_.shorten, diagnostics_);
      // On a tape the side's letter takes the place of the side text from the options.
      side.label = {cassette_name, lines.value_or(LabelLines{}), bottom_lines,
                    side.letter.empty() ? side_text : side.letter};
      tell_changed_quotes(side);
    }
    // Checked after the loop rather than in it, so that problems on side A do not hide those on
    // side B.
    if (diagnostics_.failed()) {
      return std::nullopt;
    }
    std::vector<PlannedLabel> planned;
    for (const Side& side : sides) {
      planned.push_back({side.path, side.label});
    }
    return planned;
  }

 private:
  const MakeOptions& options_;
  MakeStreams& streams_;
  Diagnostics& diagnostics_;
  PcTranscoder transcoder_;
};

}  // namespace

std::optional<std::vector<PlannedLabel>> plan_labels(const MakeOptions& options,
                                                     MakeStreams& streams) {
  return Maker(options, streams).plan();
}

int write_labels(const std::vector<PlannedLabel>& labels, const MakeOptions& options,
                 LabelFiles& files) {
  bool clear = true;
  for (const PlannedLabel& label : labels) {
    // The file check stands before `clear` so that it runs for every label and each file in the
    // way is told; with the operands swapped it would stop after the first. With `force` no file
    // is looked at.
    clear = (options.force || files.check_absent(label.path)) && clear;
  }
  if (!clear) {
    return exit_failed;
  }
  std::vector<Text> written;
  for (const PlannedLabel& label : labels) {
    // A failed write ends the run at once: labels written before it stay on the drive, and nothing
    // is printed.
    if (!files.write(label.path, label.label)) {
      return exit_failed;
    }
    written.push_back(label.path);
  }
  // Printing starts only after all files are written, since it works from the files' paths.
  if (options.copies && !files.print(written, *options.copies, options.port)) {
    return exit_failed;
  }
  return exit_made;
}

}  // namespace cassette::make
