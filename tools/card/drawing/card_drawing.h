// A J-card at true size: its panels' text fitted, its fold lines, and the marks outside it
// that show where to cut and fold; as many cards to a sheet of paper as fit.
#pragma once

#include <cairo.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "card/content/card_content.h"
#include "card/drawing/card_layouts.h"
#include "card/drawing/panel_fitting.h"
#include "card/drawing/text_face.h"
#include "output/output_page.h"
#include "output/picture.h"

namespace cassette::card {

struct FittedPanel {
  PanelKind kind = PanelKind::front;
  double left = 0;  // inches from the card's left edge
  double width = 0;
  bool turned = false;  // the spine and the back flap read along their length
  double text_top = 0;  // inches from the card's top edge to the top of the text's box
  PanelFit fit;
};

enum class CoverFit { fill, fit };

// The record's picture on the front panel: cropped to the panel's shape or shown whole, with the
// name on a band across the foot of the panel.
struct Cover {
  const output::Picture* picture = nullptr;
  CoverFit fit = CoverFit::fill;
};

struct FittedCard {
  double width = 0;  // inches
  double height = 0;
  std::vector<FittedPanel> panels;
  std::optional<Cover> cover;
  // The inside's titles on a second page, behind the front panel once the sheet is printed on
  // both sides, for a card without an inside panel of its own.
  std::optional<FittedPanel> behind_front;
};

struct TextSizes {
  double smallest = 5;  // points
  double largest = 11;  // of the titles
};

// Fits every panel's text between the sizes; with a cover, the front holds only the name, on
// its band, and the inside's titles go behind the front when the layout has no inside panel.
// Throws ToolError naming the first panel that does not fit and by how much.
FittedCard fit_card(const CardLayout& layout, const CardContent& content, const TextFace& face,
                    const TextSizes& sizes, const std::optional<Cover>& cover = std::nullopt);

struct Paper {
  double width = 0;  // inches, in its usual orientation
  double height = 0;
};

struct SheetFinish {
  Paper paper;
  std::optional<std::array<double, 3>> bleed;  // the card's background, past its edges
  // Inches the second side's page is moved by, right and down as it is printed, to meet a
  // printer's registration.
  std::array<double, 2> duplex_offset{};
};

struct SheetPlan {
  int columns = 0;
  int rows = 0;
  double left = 0;  // inches: the first card's top left corner on the paper
  double top = 0;
  double pitch_x = 0;  // from one card to the next
  double pitch_y = 0;
  int cards() const { return columns * rows; }
};

// Throws ToolError when not one card with its marks fits on the paper.
SheetPlan plan_sheet(const FittedCard& card, const SheetFinish& finish);

// The sheets for copies cards, each drawing the cards it holds, and after each the page of its
// cards' insides when they have one: mirrored across the long edge, as a sheet printed on both
// sides and flipped on that edge has it. The card and the face must outlive them.
void card_sheets(const FittedCard& card, const TextFace& face, const SheetFinish& finish,
                 long copies, const std::function<void(output::OutputPage&&)>& add_page);

}  // namespace cassette::card
