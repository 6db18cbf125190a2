/*
 * Reads the value of --split: the two words are matched exactly, in lower case, and anything else
 * must be a whole number, with 0 refused because side A would get no track.
 */
#include "make/sides/split_rule.h"

#include "output/number_text.h"

namespace cassette::make {

std::optional<SplitRule> parse_split(std::string_view text) {
  if (text == "auto") {
    return SplitRule{SplitRule::Kind::fill, 0};
  }
  if (text == "sources") {
    return SplitRule{SplitRule::Kind::sources, 0};
  }
  const std::optional<std::size_t> tracks = output::whole_number<std::size_t>(text);
  if (!tracks || *tracks == 0) {
    return std::nullopt;
  }
  return SplitRule{SplitRule::Kind::count, *tracks};
}

}  // namespace cassette::make
