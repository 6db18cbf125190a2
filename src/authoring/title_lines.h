#pragma once

#include <array>
#include <span>
#include <vector>

#include "labelfile/label_record.h"
#include "services/values/number.h"
#include "services/values/text.h"

namespace cassette {

// The label lines' format, made here and read back here.
//
// A title stands on a label line numbered: its number as the program shows a
// number (a blank where a sign would stand), ". ", the title and one blank,
// " 1. Yesterday ". The numbered titles follow each other in order, a new line
// begun whenever the next one would make the line wider than 58 characters;
// the label keeps the first six lines. So on a line each title ends where two
// blanks, the next number and ". " follow: " 1. Alpha  2. Beta ". Read back
// from a label file a line has lost its outer blanks ("1. Alpha  2. Beta"),
// and a line written by other hands may hold no number: it is one title
// without a number then. On each line the numbers run on from its first title,
// so that a title that holds a number of its own ("Take 5. Live") stays whole.

// The widest label line, and so the longest numbered title.
inline constexpr int label_line_width = 58;

using LabelLines = std::array<Text, label_line_count>;

// Title `number` as it stands on the label: " 1. Yesterday ".
Text number_title(Number number, const Text& title);

// The titles numbered from 1, each as number_title makes it.
std::vector<Text> numbered_titles(std::span<const Text> titles);

// Places the numbered titles side by side, in order, starting a new line
// whenever the next one would make the line wider than 58 characters: every
// line they fill, none when there are no titles.
std::vector<Text> title_lines(std::span<const Text> numbered_titles);

// The first six of title_lines; the lines past the sixth are dropped. Lines
// left unfilled are empty.
LabelLines pack_titles(std::span<const Text> numbered_titles);

// A title read back from label lines.
struct LineTitle {
  Text number;  // "12", or empty for a line that holds no number
  Text title;   // without the blanks around it
};

// The titles of the lines, in order; empty lines hold none.
std::vector<LineTitle> read_titles(std::span<const Text> lines);

}  // namespace cassette
