// What the card says on each of its panels, taken from the labels of side A and side B or from
// the tracks of its sources.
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
  Text time;  // a title's running time, set in a column of its own
  // The characters at the start of a title (its number) that the lines it wraps onto are
  // indented by.
  std::size_t indent = 0;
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
  // The titles are wrapped to the panel's width rather than made smaller to fit it whole on
  // one line.
  bool wrap_titles = false;

  const std::vector<CardLine>& of(PanelKind kind) const;
};

struct ContentChoices {
  bool spine_bottom_line = true;
  bool titles_inside = false;  // the card has an inside panel: the titles go there
};

struct ListedTitle {
  Text number;  // "12", or empty
  Text text;
  Text time;  // "3:45", or empty when it is not known
};

struct CardSide {
  Text heading;  // "SIDE A", with the side's running time after it when it is known
  std::vector<ListedTitle> titles;
};

// The card's texts as a source gives them, before they go on the panels.
struct CardText {
  Text name;
  std::vector<CardSide> sides;
  std::vector<Text> bottom_lines;  // for the back flap, each once
  Text spine_line;                 // after the name on the spine when it fits; may be empty
  bool wrap_titles = false;
};

// The texts of the labels of side A and of side B, which is optional.
CardText label_text(const LabelRecord& side_a, const LabelRecord* side_b);

CardContent card_content(const CardText& text, const ContentChoices& choices);

// The panels of the labels' texts.
CardContent card_content(const LabelRecord& side_a, const LabelRecord* side_b,
                         const ContentChoices& choices);

}  // namespace cassette::card
