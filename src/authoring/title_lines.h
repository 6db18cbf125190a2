#pragma once

#include <array>
#include <span>
#include <vector>

#include "labelfile/label_record.h"
#include "services/values/number.h"
#include "services/values/text.h"

namespace cassette {

// The widest label line, and so the longest numbered title.
inline constexpr int label_line_width = 58;

using LabelLines = std::array<Text, label_line_count>;

// Title `number` as it stands on the label: " 1. Yesterday ".
Text number_title(Number number, const Text& title);

// Places the numbered titles side by side, in order, starting a new line
// whenever the next one would make the line wider than 58 characters: every
// line they fill, none when there are no titles.
std::vector<Text> title_lines(std::span<const Text> numbered_titles);

// The first six of title_lines; the lines past the sixth are dropped. Lines
// left unfilled are empty.
LabelLines pack_titles(std::span<const Text> numbered_titles);

}  // namespace cassette
