#pragma once

#include <vector>

#include "services/values/text.h"

namespace cassette::make {

// The titles numbered as the label shows them, from 1.
std::vector<Text> numbered_titles(const std::vector<Text>& titles);

// The longest title that number `number` can have on a line of its own.
int longest_title(int number);

// Whether the titles fit the label: each within its number's line, all in six lines.
bool titles_fit(const std::vector<Text>& titles);

}  // namespace cassette::make
