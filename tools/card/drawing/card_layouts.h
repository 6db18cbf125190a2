// The shapes of J-cards, read from data files: the one shipped with the program and the user's
// own, whose layouts add to those or replace them by name.
//
// A layout is one line: its name, the card's height in inches, its panels from the back flap's
// outer edge across, each as KIND=WIDTH (back, spine, front, inside), and after "--" what it
// is. Blank lines and lines from "#" on are left out.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "card/content/card_content.h"

namespace cassette::card {

struct PanelShape {
  PanelKind kind = PanelKind::front;
  double width = 0;  // inches
};

struct CardLayout {
  std::string name;
  std::string description;
  double height = 0;  // inches
  std::vector<PanelShape> panels;

  double width() const;
  bool has(PanelKind kind) const;
};

// The layouts of a file's text; source names it in errors. Throws ToolError for a line that
// is no layout.
std::vector<CardLayout> parse_layouts(std::string_view text, const std::string& source);

// The shipped file beside the program (its ../share/cassette-label/card-layouts), then the
// user's ($XDG_CONFIG_HOME or ~/.config, cassette-label/card-layouts) when there is one.
std::vector<std::string> layout_files();

// The layouts of the files in order; a later one of the same name replaces the earlier.
// Throws ToolError when the shipped file cannot be read or a file holds a fault.
std::vector<CardLayout> read_layouts(const std::vector<std::string>& files);

// Throws ToolError naming the layouts there are.
const CardLayout& find_layout(const std::vector<CardLayout>& layouts, std::string_view name);

std::string_view panel_name(PanelKind kind);

}  // namespace cassette::card
