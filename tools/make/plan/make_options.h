#pragma once

#include <optional>
#include <string>
#include <vector>

#include "make/sides/split_rule.h"
#include "make/sides/tape_sides.h"

namespace cassette::make {

// Where the label files go: the working directory, a directory of the host,
// or a drive as the program names it ("A:"), perhaps with the file's name
// ("A:MIX").
struct OutputPlace {
  std::optional<std::string> directory;
  std::string drive;  // "A:", or empty for the current drive
  std::string name;   // empty: made from the cassette name
};

struct MakeOptions {
  std::vector<std::string> sources;
  std::optional<std::string> name;
  std::optional<std::string> title_format;
  std::optional<std::string> side;
  // Each may hold the side's fields (side_fields.h).
  std::vector<std::string> bottom_lines;
  std::optional<TapeLength> tape;
  std::optional<SplitRule> split;
  bool summary = false;
  OutputPlace output;
  bool force = false;
  bool shorten = false;
  bool ascii = false;  // plain letters for the PC set's upper half
  // Copies to print of each label written; none: nothing is printed.
  std::optional<int> copies;
  int port = 1;
};

}  // namespace cassette::make
