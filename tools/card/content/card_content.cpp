#include "card/content/card_content.h"

#include <algorithm>
#include <cctype>

#include "authoring/title_lines.h"

namespace cassette::card {
namespace {

// A title as the card shows it: "12. Title", or the text alone.
Text card_title(const LineTitle& title) {
  return title.number.empty() ? title.title : title.number + ". " + title.title;
}

// The file's own side text as a heading: "A" is "SIDE A"; a text that says SIDE itself stays
// as it is; an empty one is the side's letter.
Text side_heading(const Text& side, char letter) {
  const Text text(trimmed(side));
  if (text.empty()) {
    return Text("SIDE ") + letter;
  }
  Text start = text.substr(0, 4);
  std::transform(start.begin(), start.end(), start.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return start == "SIDE" ? text : "SIDE " + text;
}

void add_side(std::vector<CardLine>& lines, const LabelRecord& side, const Text& heading) {
  lines.push_back({Role::heading, heading});
  for (const LineTitle& title : read_titles(side.lines)) {
    lines.push_back({Role::title, card_title(title)});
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

CardContent card_content(const LabelRecord& side_a, const LabelRecord* side_b,
                         const ContentChoices& choices) {
  CardContent content;
  const Text name(trimmed(side_a.name));

  std::vector<CardLine> titles;
  const Text heading_a = side_heading(side_a.side, 'A');
  add_side(titles, side_a, heading_a);
  if (side_b != nullptr) {
    // Two files that both say side A are still two sides.
    const Text heading_b = side_heading(side_b->side, 'B');
    add_side(titles, *side_b, heading_b == heading_a ? Text("SIDE B") : heading_b);
  }

  if (!name.empty()) {
    content.front.push_back({Role::name, name});
    content.spine.push_back({Role::name, name});
  }
  content.spine_needed = content.spine.size();
  if (choices.titles_inside) {
    content.inside = std::move(titles);
  } else {
    content.front.insert(content.front.end(), titles.begin(), titles.end());
  }

  // The bottom lines of both sides, each once.
  for (const LabelRecord* side : {&side_a, side_b}) {
    if (side == nullptr) {
      continue;
    }
    for (const Text& line : side->bottom_lines) {
      const Text text(trimmed(line));
      const bool known = std::any_of(content.back.begin(), content.back.end(),
                                     [&](const CardLine& kept) { return kept.text == text; });
      if (!text.empty() && !known) {
        content.back.push_back({Role::plain, text});
      }
    }
  }
  if (const Text line(trimmed(side_a.bottom_lines[0]));
      choices.spine_bottom_line && !line.empty()) {
    content.spine.push_back({Role::plain, line});
  }
  return content;
}

}  // namespace cassette::card
