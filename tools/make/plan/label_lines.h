#pragma once

#include <vector>

#include "labelfile/label_record.h"
#include "services/values/text.h"

namespace cassette::make {

// The texts of a label in the order of its file: the name, the six lines,
// the bottom lines and the side.
inline std::vector<const Text*> label_lines(const LabelRecord& label) {
  std::vector<const Text*> lines = {&label.name};
  for (const Text& line : label.lines) {
    lines.push_back(&line);
  }
  for (const Text& line : label.bottom_lines) {
    lines.push_back(&line);
  }
  lines.push_back(&label.side);
  return lines;
}

}  // namespace cassette::make
