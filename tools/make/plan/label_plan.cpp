#include "make/plan/label_plan.h"

#include <array>
#include <string>

#include "authoring/label_limits.h"
#include "labelfile/title_table.h"
#include "make/plan/label_fit.h"
#include "make/plan/label_path.h"
#include "make/plan/label_texts.h"
#include "make/plan/quote_notices.h"
#include "make/plan/side_split.h"
#include "make/plan/side_summary.h"
#include "make/plan/title_format.h"
#include "services/channels/field_reader.h"
#include "tracks/track_sources.h"

namespace cassette::make {

namespace {

// The longest side that the label file reads back whole.
constexpr int longest_side = static_cast<int>(longest_field);

// The six lines of the side's titles; a problem when they do not fit.
LabelLines side_lines(const Side& side, const tracks::SourceTracks& read,
                      const std::vector<std::string>& titles, LabelTexts& texts,
                      const MakeOptions& options, output::Diagnostics& diagnostics) {
  SideTitles side_titles{side.letter.empty() ? "the label" : "side " + side.letter, {}, {}};
  for (std::size_t i = side.first; i < side.first + side.count; ++i) {
    side_titles.titles.push_back(texts.pc_text(titles[i], read.tracks[i].origin));
    side_titles.origins.push_back(read.tracks[i].origin);
  }
  return fit_titles(side_titles, options.shorten, diagnostics).value_or(LabelLines{});
}

}  // namespace

std::optional<std::vector<PlannedLabel>> plan_labels(const MakeOptions& options,
                                                     MakeStreams& streams) {
  output::Diagnostics& diagnostics = streams.diagnostics;
  LabelTexts texts(diagnostics, options.shorten);
  // No label takes more titles than the table holds, nor a tape more than
  // both sides' tables: a longer list is refused once that many are read.
  const auto most_titles =
      static_cast<std::size_t>(options.tape ? 2 * title_table_size : title_table_size);
  const tracks::SourceTracks read =
      tracks::read_sources(options.sources, streams.standard_input, diagnostics, most_titles);
  if (diagnostics.failed()) {
    return std::nullopt;
  }
  if (read.more) {
    diagnostics.problem(
        "",
        "the sources hold more than " + std::to_string(most_titles) + " titles, and " +
            (options.tape ? "the two labels of a tape hold at most " : "a label holds at most ") +
            std::to_string(most_titles));
    return std::nullopt;
  }
  if (read.tracks.empty()) {
    diagnostics.problem("", "the sources hold no titles");
    return std::nullopt;
  }
  // Only standard input alone has no name, and the command line asks for one then.
  const std::string name = options.name.value_or(read.name.value_or(""));
  const std::vector<std::string> titles = format_titles(read.tracks, options.title_format);
  std::vector<Side> sides = sides_of(read.tracks, options.tape, diagnostics);
  if (diagnostics.failed()) {
    return std::nullopt;
  }
  const Text cassette_name = texts.fitted_line(name, longest_name, "the cassette name");
  std::array<Text, bottom_line_count> bottom_lines;
  for (std::size_t j = 0; j < options.bottom_lines.size(); ++j) {
    bottom_lines[j] = texts.fitted_line(options.bottom_lines[j], longest_bottom_line,
                                        "bottom line " + std::to_string(j + 1));
  }
  const Text side_text = texts.fitted_line(options.side.value_or(""), longest_side, "the side");
  for (Side& side : sides) {
    side.path = label_path(options.output, cassette_name, side.letter);
  }
  if (options.summary) {
    summarise(streams.standard_output, sides, read.tracks, titles, options.tape);
  }
  for (Side& side : sides) {
    side.label = {cassette_name, side_lines(side, read, titles, texts, options, diagnostics),
                  bottom_lines, side.letter.empty() ? side_text : side.letter};
    tell_changed_quotes(side, diagnostics);
  }
  if (diagnostics.failed()) {
    return std::nullopt;
  }
  std::vector<PlannedLabel> planned;
  for (const Side& side : sides) {
    planned.push_back({side.path, side.label});
  }
  return planned;
}

}  // namespace cassette::make
