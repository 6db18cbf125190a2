#pragma once

#include <vector>

#include "services/values/text.h"

namespace cassette::make {

// A title in the PC character set, in the parts that a fair cut treats apart: the part that
// the title format's artist brought, and the text before and after it.
struct TitleParts {
  Text head;
  Text artist;
  Text tail;
};

Text whole_title(const TitleParts& title);

// The titles of one label shortened until they fit it (titles_fit), each step taken only while
// they still do not: (1) the parts in brackets, of the longest title first, title by title;
// (2) the artist parts, of every title at once; (3) the longest title by its last word, again
// and again. The titles as they stand then: fitting, or as short as fair cuts make them.
std::vector<Text> shorten_to_fit(std::vector<TitleParts> titles);

}  // namespace cassette::make
