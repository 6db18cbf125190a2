#pragma once

#include <optional>
#include <string>
#include <vector>

#include "authoring/title_lines.h"
#include "make/plan/fair_cuts.h"
#include "output/diagnostics.h"
#include "services/values/text.h"

namespace cassette::make {

// The titles of one side, in the PC character set, each with where it came from for
// messages.
struct SideTitles {
  std::string side;  // "side A", or "the label"
  std::vector<TitleParts> titles;
  std::vector<std::string> origins;
  // What else may bring titles that need more than six lines onto the label, offered with its
  // refusal ("--split N (side B from track N+1)"); empty for nothing.
  std::string other_remedy;
};

// A side's titles as the label holds them: its six lines, and each title as it stands there.
struct FittedTitles {
  LabelLines lines;
  std::vector<Text> titles;
};

// The side's titles numbered and packed into six lines as the program does. A title longer
// than the program takes, or titles that need a seventh line, are a problem that names the
// first title that does not fit and by how much, and what to try; with `shorten` they are cut
// fairly instead (fair_cuts.h), each changed title told with what it was and is, and only
// titles that need more than six lines even so are refused. Nothing when they do not fit.
std::optional<FittedTitles> fit_titles(const SideTitles& side, bool shorten,
                                       output::Diagnostics& diagnostics);

// A line of the label at most `longest` characters long (the name, a bottom line, the side),
// cut by its last words with `shorten`; nothing after a problem.
std::optional<Text> fit_line(const Text& text, int longest, const std::string& what, bool shorten,
                             output::Diagnostics& diagnostics);

}  // namespace cassette::make
