#include "make/plan/fair_cuts.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "make/plan/title_room.h"
#include "make/plan/word_cuts.h"

namespace cassette::make {

namespace {

std::vector<Text> whole_titles(const std::vector<TitleParts>& titles) {
  std::vector<Text> wholes;
  std::ranges::transform(titles, std::back_inserter(wholes), whole_title);
  return wholes;
}

// How far title `index` runs past the longest its number may be: the longest title on the
// label is the one with the greatest.
int overrun(const Text& title, std::size_t index) {
  return text_length(title) - longest_title(static_cast<int>(index) + 1);
}

// The longest of the titles that `can_cut` takes, the first of equals; none when it takes none.
std::optional<std::size_t> longest_that(const std::vector<Text>& titles,
                                        const std::function<bool(std::size_t)>& can_cut) {
  std::optional<std::size_t> longest;
  for (std::size_t i = 0; i < titles.size(); ++i) {
    if (can_cut(i) && (!longest || overrun(titles[i], i) > overrun(titles[*longest], *longest))) {
      longest = i;
    }
  }
  return longest;
}

TitleParts bracketless(const TitleParts& title) {
  return {without_brackets(title.head), title.artist, without_brackets(title.tail)};
}

void drop_brackets(std::vector<TitleParts>& titles) {
  while (!titles_fit(whole_titles(titles))) {
    const std::vector<Text> wholes = whole_titles(titles);
    const auto longest = longest_that(
        wholes, [&](std::size_t i) { return whole_title(bracketless(titles[i])) != wholes[i]; });
    if (!longest) {
      return;
    }
    titles[*longest] = bracketless(titles[*longest]);
  }
}

// An artist part goes only where the title keeps a word without it.
void drop_artists(std::vector<TitleParts>& titles) {
  if (titles_fit(whole_titles(titles))) {
    return;
  }
  for (TitleParts& title : titles) {
    if ((title.head + title.tail).find_first_not_of(' ') != Text::npos) {
      title.artist.clear();
    }
  }
}

void cut_last_words(std::vector<Text>& titles) {
  while (!titles_fit(titles)) {
    const auto longest = longest_that(titles, [&](std::size_t i) {
      return without_last_word(titles[i]) || overrun(titles[i], i) > 0;
    });
    if (!longest) {
      return;
    }
    Text& title = titles[*longest];
    const std::optional<Text> shorter = without_last_word(title);
    title = shorter ? *shorter : cut_at_word(title, longest_title(static_cast<int>(*longest) + 1));
  }
}

}  // namespace

Text whole_title(const TitleParts& title) {
  return title.head + title.artist + title.tail;
}

std::vector<Text> shorten_to_fit(std::vector<TitleParts> titles) {
  drop_brackets(titles);
  drop_artists(titles);
  std::vector<Text> shortened = whole_titles(titles);
  cut_last_words(shortened);
  return shortened;
}

}  // namespace cassette::make
