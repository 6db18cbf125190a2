// The shapes of J-cards, read from data files: the one shipped with the program and the user's
// own, whose layouts add to those or replace them by name.
//
// A layout is one line: its name, the card's height in inches, its panels from the back flap's
// outer edge across, each as KIND=WIDTH (back, spine, front, inside), and after "--" what it
// is. Blank lines and lines from "#" on are left out.
#pragma once

#include <cstddef>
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

// The most a file of layouts may hold: a layout is a line of some 80 bytes, so this is thousands
// of them. The files are read on every run.
inline constexpr std::size_t max_layouts_file_bytes = 1 << 20;

struct LayoutCatalogue {
  std::vector<CardLayout> layouts;
  // A line for each of the user's files that was not read, and why.
  std::vector<std::string> skipped;
};

// The shipped file beside the program (its ../share/cassette-label/card-layouts), then the
// user's ($XDG_CONFIG_HOME or ~/.config, cassette-label/card-layouts) when there is one.
std::vector<std::string> layout_files();

// The layouts of the files in order; a later one of the same name replaces the earlier. Only a
// regular file of at most max_layouts_file_bytes is read. A user's file that is not there, or
// behind a directory the user may not enter, is passed over; one that cannot be read otherwise,
// is not a regular file or is too large, is skipped and said so. Throws ToolError when the
// shipped file (the first) cannot be read or a file holds a fault.
LayoutCatalogue read_layouts(const std::vector<std::string>& files);

// Throws ToolError naming the layouts there are.
const CardLayout& find_layout(const std::vector<CardLayout>& layouts, std::string_view name);

std::string_view panel_name(PanelKind kind);

}  // namespace cassette::card
