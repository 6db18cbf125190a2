#pragma once

#include <optional>
#include <string>
#include <vector>

#include "authoring/title_lines.h"
#include "output/diagnostics.h"
#include "services/values/text.h"

namespace cassette::make {

// A text cut to at most `longest` characters: at the last blank before the
// cut where there is one, without the blanks and dashes the cut leaves at
// its end.
Text cut_at_word(const Text& text, int longest);

// The titles of one side, in the PC character set, each with where it came
// from for messages.
struct SideTitles {
  std::string side;  // "side A", or "the label"
  std::vector<Text> titles;
  std::vector<std::string> origins;
};

// The six label lines of the side's titles, numbered and packed as the
// program does. A title longer than the program takes, or titles that need a
// seventh line, are a problem that names the first title that does not fit
// and by how much; with `shorten` the longest titles are cut instead, each
// cut told, until they fit. Nothing when the titles do not fit.
std::optional<LabelLines> fit_titles(SideTitles& side, bool shorten,
                                     output::Diagnostics& diagnostics);

// A line of the label at most `longest` characters long (the name, a bottom
// line, the side), cut with `shorten`; nothing after a problem.
std::optional<Text> fit_line(const Text& text, int longest, const std::string& what, bool shorten,
                             output::Diagnostics& diagnostics);

}  // namespace cassette::make
