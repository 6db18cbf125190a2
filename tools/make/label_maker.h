#pragma once

#include <istream>
#include <optional>
#include <ostream>
#include <vector>

#include "make/command_line.h"
#include "make/diagnostics.h"
#include "make/label_files.h"
#include "services/values/text.h"

namespace cassette::make {

// What the tool reads and writes besides its sources and labels.
struct MakeStreams {
  std::istream& standard_input;
  std::ostream& standard_output;
  Diagnostics& diagnostics;
};

// A label ready to be written: the path the program opens for it, and its
// lines.
struct PlannedLabel {
  Text path;
  LabelRecord label;
};

// Reads the sources and makes the label of each side; nothing unless every
// one of them fits.
std::optional<std::vector<PlannedLabel>> plan_labels(const MakeOptions& options,
                                                     MakeStreams& streams);

// Writes the labels, only when none of their files is in the way (or with
// --force), and prints them as asked. Returns the exit status: 0 when all
// was done, 1 after a problem.
int write_labels(const std::vector<PlannedLabel>& labels, const MakeOptions& options,
                 LabelFiles& files);

}  // namespace cassette::make
