// What the card says on each of its panels, taken from the labels of side A and side B.
#pragma once

#include <vector>

#include "labelfile/label_record.h"
#include "services/values/text.h"

namespace cassette::card {

// How a line is set: the cassette name large, the side headings bold, titles and the bottom
// lines plain.
enum class Role { name, heading, title, plain };

struct CardLine {
  Role role = Role::plain;
  Text text;  // the PC character set
};

enum class PanelKind { front, spine, back, inside };

// The lines of each panel, top to bottom (along the spine for the spine and the back flap).
struct CardContent {
  std::vector<CardLine> front;
  std::vector<CardLine> spine;
  // The spine's lines that may be left out when they do not fit: bottom line 1.
  std::size_t spine_needed = 1;
  std::vector<CardLine> back;
  std::vector<CardLine> inside;

  const std::vector<CardLine>& of(PanelKind kind) const;
};

struct ContentChoices {
  bool spine_bottom_line = true;
  bool titles_inside = false;  // the card has an inside panel: the titles go there
};

// Side B is optional.
CardContent card_content(const LabelRecord& side_a, const LabelRecord* side_b,
                         const ContentChoices& choices);

}  // namespace cassette::card
