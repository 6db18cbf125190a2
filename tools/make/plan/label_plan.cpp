#include "make/plan/label_plan.h"

#include <array>
#include <string>

#include "authoring/label_limits.h"
#include "labelfile/title_table.h"
#include "make/plan/label_fit.h"
#include "make/plan/label_path.h"
#include "make/plan/label_texts.h"
#include "make/plan/mx80_notice.h"
#include "make/plan/quote_notices.h"
#include "make/plan/side_summary.h"
#include "make/sides/side_fields.h"
#include "make/sides/side_plan.h"
#include "services/channels/field_reader.h"
#include "tracks/track_sources.h"

namespace cassette::make {

namespace {

using BottomLines = std::array<Text, bottom_line_count>;

// The longest side that the label file reads back whole.
constexpr int longest_side = static_cast<int>(longest_field);

// What else may give the side fewer titles: two sides for one label; a side A filled by the
// tape's length keeps only what it holds, so side B has fewer on a longer tape.
std::string other_remedy(const PlannedSide& side, const MakeOptions& options) {
  if (side.letter.empty()) {
    return "--tape LENGTH (or --split N) for sides A and B";
  }
  const bool filled = options.split.value_or(SplitRule{}).kind == SplitRule::Kind::fill;
  if (filled && side.letter == "B") {
    return "a longer tape than the " + options.tape->name;
  }
  return "--split N (side B from track N+1)";
}

// The side's titles fitted to the label; a problem when they do not fit.
FittedTitles side_titles(const PlannedSide& side, const SidePlan& plan,
                         const tracks::SourceTracks& read, LabelTexts& texts,
                         const MakeOptions& options, output::Diagnostics& diagnostics) {
  SideTitles titles{side.letter.empty() ? "the label" : "side " + side.letter,
                    {},
                    {},
                    other_remedy(side, options)};
  for (std::size_t i = side.first; i < side.first + side.count; ++i) {
    titles.titles.push_back(texts.pc_title(plan.titles[i], read.tracks[i].origin));
    titles.origins.push_back(read.tracks[i].origin);
  }
  return fit_titles(titles, options.shorten, diagnostics).value_or(FittedTitles{});
}

// Each side's bottom lines, the side's fields filled; a line that comes out as side A's is
// side A's, told once.
std::vector<BottomLines> bottom_lines(const SidePlan& plan, const tracks::SourceTracks& read,
                                      LabelTexts& texts, const MakeOptions& options,
                                      output::Diagnostics& diagnostics) {
  std::vector<BottomLines> sides(plan.sides.size());
  for (std::size_t j = 0; j < options.bottom_lines.size(); ++j) {
    const std::string line = "bottom line " + std::to_string(j + 1);
    std::optional<std::string> side_a_text;
    for (std::size_t s = 0; s < plan.sides.size(); ++s) {
      const PlannedSide& side = plan.sides[s];
      const SideText filled = side_text(options.bottom_lines[j], side, read.tracks, options.tape);
      if (filled.problem) {
        diagnostics.problem(line, *filled.problem);
      } else if (filled.text == side_a_text) {
        sides[s][j] = sides[0][j];
      } else {
        sides[s][j] =
            texts.fitted_line(filled.text, longest_bottom_line,
                              side.letter.empty() ? line : line + " of side " + side.letter);
        side_a_text = s == 0 ? std::optional(filled.text) : side_a_text;
      }
    }
  }
  return sides;
}

}  // namespace

std::optional<LabelPlan> plan_labels(const MakeOptions& options, MakeStreams& streams) {
  output::Diagnostics& diagnostics = streams.diagnostics;
  LabelTexts texts(diagnostics, options.shorten,
                   options.ascii ? PcTranscoder::Letters::plain : PcTranscoder::Letters::pc);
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
  const std::optional<SidePlan> plan = plan_sides(
      read, {options.sources, options.name, options.tape, options.split, options.title_format},
      diagnostics);
  if (!plan) {
    return std::nullopt;
  }
  const Text cassette_name = texts.fitted_line(plan->name, longest_name, "the cassette name");
  const Text side_text = texts.fitted_line(options.side.value_or(""), longest_side, "the side");
  const std::vector<BottomLines> bottoms = bottom_lines(*plan, read, texts, options, diagnostics);
  std::vector<PlannedLabel> planned;
  std::vector<SummarySide> summary;
  for (std::size_t s = 0; s < plan->sides.size(); ++s) {
    const PlannedSide& side = plan->sides[s];
    const Text path = label_path(options.output, cassette_name, side.letter);
    const FittedTitles titles = side_titles(side, *plan, read, texts, options, diagnostics);
    const LabelRecord label{cassette_name, titles.lines, bottoms[s],
                            side.letter.empty() ? side_text : side.letter};
    tell_changed_quotes(path, label, diagnostics);
    planned.push_back({path, label});
    summary.push_back({side, path, titles.titles});
  }
  if (diagnostics.failed()) {
    return std::nullopt;
  }
  tell_mx80_characters(planned, diagnostics);
  LabelPlan labels{std::move(planned), std::nullopt};
  if (options.summary) {
    labels.summary = PlanSummary{std::move(summary), read.tracks, options.tape};
  }
  return labels;
}

}  // namespace cassette::make
