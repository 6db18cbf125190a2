/*
 * Turns the texts of labels into the lines of a card's panels, in two steps. label_text gathers
 * the name, headings, titles and bottom lines of one or two labels into a CardText, and
 * card_content then spreads such a text over the front, spine, back and inside. The second step
 * knows nothing of labels, so a CardText filled from elsewhere takes the same path. Nothing is
 * kept between calls.
 */
#include "card/content/card_content.h"

#include <algorithm>
#include <cctype>

#include "authoring/title_lines.h"

namespace cassette::card {
namespace {

// The file's own side text as a heading: "A" is "SIDE A"; a text that says SIDE itself stays
// as it is; an empty one is the side's letter.
Text side_heading(const Text& side, char letter) {
  const Text text(trimmed(side));
  if (text.empty()) {
    return Text("SIDE ") + letter;
  }
  // Only a copy of the first four characters is put in upper case for the test, so "Side one"
  // stays as written while "B" becomes "SIDE B". A shorter text gives a shorter start, which
  // cannot match.
  Text start = text.substr(0, 4);
  std::transform(start.begin(), start.end(), start.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return start == "SIDE" ? text : "SIDE " + text;
}

CardSide label_side(const LabelRecord& label, const Text& heading) {
  CardSide side{heading, {}};
  for (const LineTitle& title : read_titles(label.lines)) {
    side.titles.push_back({title.number, title.title, {}});
  }
  return side;
}

// A title as the card shows it: "12. Title", or the text alone.
Text card_title(const ListedTitle& title) {
  return title.number.empty() ? title.text : title.number + ". " + title.text;
}

void add_side(std::vector<CardLine>& lines, const CardSide& side) {
  lines.push_back({Role::heading, side.heading, {}, 0});
  for (const ListedTitle& title : side.titles) {
    // Counts the number, the dot and the blank that card_title puts before the text: for "12" that
    // is 2 + 2 = 4 characters.
    const std::size_t indent = title.number.empty() ? 0 : title.number.size() + 2;
    lines.push_back({Role::title, card_title(title), title.time, indent});
  }
}

}  // namespace

const std::vector<CardLine>& CardContent::of(PanelKind kind) const {
  switch (kind) {
    case PanelKind::front:
      return front;
    case PanelKind::spine:
      return spine;
    case PanelKind::back:
      return back;
    case PanelKind::inside:
      break;
  }
  return inside;
}

CardText label_text(const LabelRecord& side_a, const LabelRecord* side_b) {
  CardText text;
  text.name = Text(trimmed(side_a.name));
  const Text heading_a = side_heading(side_a.side, 'A');
  text.sides.push_back(label_side(side_a, heading_a));
  if (side_b != nullptr) {
    // Two files that both say side A are still two sides.
    const Text heading_b = side_heading(side_b->side, 'B');
    text.sides.push_back(label_side(*side_b, heading_b == heading_a ? Text("SIDE B") : heading_b));
  }
  // The bottom lines of both sides, each once.
  for (const LabelRecord* side : {&side_a, side_b}) {
    if (side == nullptr) {
      continue;
    }
    for (const Text& line : side->bottom_lines) {
      // Trimmed before the search, so lines that differ only in their outer blanks count as one
      // and a blank line is dropped.
      const Text kept(trimmed(line));
      if (!kept.empty() && std::find(text.bottom_lines.begin(), text.bottom_lines.end(), kept) ==
                               text.bottom_lines.end()) {
        text.bottom_lines.push_back(kept);
      }
    }
  }
  text.spine_line = Text(trimmed(side_a.bottom_lines[0]));
  return text;
}

CardContent card_content(const CardText& text, const ContentChoices& choices) {
  CardContent content;
  std::vector<CardLine> titles;
  for (const CardSide& side : text.sides) {
    add_side(titles, side);
  }
  if (!text.name.empty()) {
    content.front.push_back({Role::name, text.name, {}, 0});
    content.spine.push_back({Role::name, text.name, {}, 0});
  }
  // Taken before the bottom line is added, so it counts the name alone: 1 with a name, 0 without.
  // Adding the bottom line earlier would make it a line that fit_card may not leave out.
  content.spine_needed = content.spine.size();
  if (choices.titles_inside) {
    content.inside = std::move(titles);
  } else {
    content.front.insert(content.front.end(), titles.begin(), titles.end());
  }
  for (const Text& line : text.bottom_lines) {
    content.back.push_back({Role::plain, line, {}, 0});
  }
  if (choices.spine_bottom_line && !text.spine_line.empty()) {
    content.spine.push_back({Role::plain, text.spine_line, {}, 0});
  }
  content.wrap_titles = text.wrap_titles;
  return content;
}

CardContent card_content(const LabelRecord& side_a, const LabelRecord* side_b,
                         const ContentChoices& choices) {
  return card_content(label_text(side_a, side_b), choices);
}

}  // namespace cassette::card
