// The titles of a label, one by one, taken back from its packed label lines.
#pragma once

#include <vector>

#include "labelfile/label_record.h"
#include "services/values/text.h"

namespace cassette::card {

struct Title {
  Text number;  // "12", or empty for a line that is no numbered title
  Text text;
};

// Each line holds numbered titles side by side, "1. Alpha  2. Beta": a title ends where the
// next number follows two blanks. The numbers run on from the first, so that a title that
// holds a number of its own stays whole. A line that does not start with a number is kept
// whole as a title without one.
std::vector<Title> titles_of(const LabelRecord& label);

// "12. Title", or the text alone.
Text numbered(const Title& title);

}  // namespace cassette::card
