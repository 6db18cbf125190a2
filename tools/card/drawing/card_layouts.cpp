/*
 * Turns the text of layout files into checked card shapes and looks them up by name. The list of
 * paths puts the shipped file first, and reading depends on that order: the first file must be
 * readable, and later ones add to its layouts or replace them. Each file's text is cut into lines,
 * and each line becomes one layout or an error that carries its source and line number. The lookup
 * then works on the merged list.
 */
#include "card/drawing/card_layouts.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <unordered_map>

#include "output/number_text.h"
#include "output/regular_file.h"
#include "output/tool_error.h"

namespace cassette::card {
namespace {

// Bounds the height, each panel and the sum of the panels; the messages in parse_line spell out
// the 12, so they change with it.
constexpr double largest_side = 12;  // inches: more is no card for a cassette case
constexpr const char* shipped_path = "/../share/cassette-label/card-layouts";
constexpr const char* user_path = "/cassette-label/card-layouts";

// The kinds a file can name: kind_named searches only this list, so a kind left out of it is
// refused as a panel.
constexpr PanelKind kinds[] = {PanelKind::front, PanelKind::spine, PanelKind::back,
                               PanelKind::inside};

std::optional<PanelKind> kind_named(std::string_view name) {
  for (const PanelKind kind : kinds) {
    if (panel_name(kind) == name) {
      return kind;
    }
  }
  return std::nullopt;
}

// The negated comparison turns away NaN as well as zero and negative values; exactly 12 still
// passes.
std::optional<double> length(std::string_view text) {
  const auto value = output::whole_number<double>(text);
  if (!value || !(*value > 0) || *value > largest_side) {
    return std::nullopt;
  }
  return value;
}

CardLayout parse_line(const std::string& line, const std::string& where) {
  const auto fault = [&](const std::string& what) {
    return output::ToolError(where + ": " + what);
  };
  // Without "--" this is npos, and the substr below then takes the whole line.
  const std::size_t dashes = line.find("--");
  std::istringstream words(line.substr(0, dashes));
  CardLayout layout;
  std::string height;
  // A missing height leaves the string empty, which is then refused as a height.
  words >> layout.name >> height;
  const auto card_height = length(height);
  if (!card_height) {
    throw fault("'" + height + "' is not a height in inches, up to 12");
  }
  layout.height = *card_height;
  for (std::string panel; words >> panel;) {
    const std::size_t equals = panel.find('=');
    const auto kind = kind_named(std::string_view(panel).substr(0, equals));
    // The test for npos is needed: npos + 1 wraps to 0, and the whole word would be read as the
    // width.
    const auto width = equals == std::string::npos
                           ? std::nullopt
                           : length(std::string_view(panel).substr(equals + 1));
    if (!kind || !width) {
      throw fault("'" + panel +
                  "' is not a panel such as front=2.5625 (back, spine, front, inside)");
    }
    if (layout.has(*kind)) {
      throw fault("the card has two " + std::string(panel_name(*kind)) + " panels");
    }
    layout.panels.push_back({*kind, *width});
  }
  if (!layout.has(PanelKind::front) || !layout.has(PanelKind::spine)) {
    throw fault("a card needs a front and a spine");
  }
  // Panels that pass singly can still be too wide together: 7 and 6 are each allowed, but make 13.
  if (layout.width() > largest_side) {
    throw fault("the card is wider than 12 inches");
  }
  if (dashes != std::string::npos) {
    const std::string description = line.substr(dashes + 2);
    const std::size_t first = description.find_first_not_of(' ');
    layout.description = first == std::string::npos ? "" : description.substr(first);
  }
  return layout;
}

// The user's file is there only when the user made one; behind a directory that the user may not
// enter (HOME of another user), it is none of theirs either.
bool is_not_there(const output::RegularFileText& file) {
  return file.outcome == output::RegularFileText::Outcome::cannot_open &&
         (file.error == ENOENT || file.error == ENOTDIR || file.error == EACCES);
}

std::string program_directory() {
  char path[4096];
  // readlink writes no terminating zero, so the string is built from the returned length.
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) {
    return ".";
  }
  const std::string program(path, static_cast<std::size_t>(length));
  // For /opt/bin/tool this gives /opt/bin, and shipped_path climbs from there to /opt/share.
  return program.substr(0, program.rfind('/'));
}

}  // namespace

double CardLayout::width() const {
  double sum = 0;
  for (const PanelShape& panel : panels) {
    sum += panel.width;
  }
  return sum;
}

bool CardLayout::has(PanelKind kind) const {
  return std::any_of(panels.begin(), panels.end(),
                     [&](const PanelShape& panel) { return panel.kind == kind; });
}

std::string_view panel_name(PanelKind kind) {
  switch (kind) {
    case PanelKind::front:
      return "front";
    case PanelKind::spine:
      return "spine";
    case PanelKind::back:
      return "back";
    case PanelKind::inside:
      break;
  }
  return "inside";
}

std::vector<CardLayout> parse_layouts(std::string_view text, const std::string& source) {
  std::vector<CardLayout> layouts;
  std::istringstream lines{std::string(text)};
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    // Counted before blank lines are passed over, so that errors give the line's place in the
    // file.
    ++number;
    // Comments go before the line is parsed, so a '#' ends a description too.
    line = line.substr(0, line.find('#'));
    if (line.find_first_not_of(" \t\r") == std::string::npos) {
      continue;
    }
    layouts.push_back(parse_line(line, source + ":" + std::to_string(number)));
  }
  return layouts;
}

std::vector<std::string> layout_files() {
  std::vector<std::string> files{program_directory() + shipped_path};
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  // A relative XDG_CONFIG_HOME is ignored, and HOME is tried as if it were unset.
  if (config != nullptr && config[0] == '/') {
    files.push_back(config + std::string(user_path));
  } else if (home != nullptr && home[0] != '\0') {
    files.push_back(home + std::string("/.config") + user_path);
  }
  return files;
}

LayoutCatalogue read_layouts(const std::vector<std::string>& files) {
  LayoutCatalogue catalogue;
  // Holds positions rather than pointers, which would dangle when the vector grows.
  std::unordered_map<std::string, std::size_t> index;  // of each name in the layouts
  for (std::size_t i = 0; i < files.size(); ++i) {
    const output::RegularFileText file =
        output::read_regular_file(files[i], max_layouts_file_bytes);
    if (file.outcome != output::RegularFileText::Outcome::read) {
      const std::string why = output::why_not_read(file, max_layouts_file_bytes);
      if (i == 0) {
        throw output::ToolError("cannot read the card layouts '" + files[i] + "': " + why);
      }
      if (!is_not_there(file)) {
        catalogue.skipped.push_back("the card layouts '" + files[i] + "' are not read: " + why);
      }
      continue;
    }
    for (CardLayout& layout : parse_layouts(file.text, files[i])) {
      // The name is used here before the layout is moved from. A known name gives the position of
      // the earlier layout, which is overwritten in place and so keeps its rank in the list; this
      // holds for a name repeated within one file too.
      const auto [known, added] = index.try_emplace(layout.name, catalogue.layouts.size());
      if (added) {
        catalogue.layouts.push_back(std::move(layout));
      } else {
        catalogue.layouts[known->second] = std::move(layout);
      }
    }
  }
  return catalogue;
}

// The result refers into the caller's vector, so it is valid only while that vector lives and is
// not changed.
const CardLayout& find_layout(const std::vector<CardLayout>& layouts, std::string_view name) {
  const auto found = std::find_if(layouts.begin(), layouts.end(),
                                  [&](const CardLayout& layout) { return layout.name == name; });
  if (found == layouts.end()) {
    std::string names;
    for (const CardLayout& layout : layouts) {
      names += (names.empty() ? "" : ", ") + layout.name;
    }
    throw output::ToolError("no card layout is called '" + std::string(name) + "'; there are " +
                            names + " (see --list-layouts)");
  }
  return *found;
}

}  // namespace cassette::card
