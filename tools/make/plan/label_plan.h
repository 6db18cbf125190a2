#pragma once

#include <istream>
#include <optional>
#include <ostream>
#include <vector>

#include "labelfile/label_record.h"
#include "make/plan/make_options.h"
#include "output/diagnostics.h"
#include "services/values/text.h"

namespace cassette::make {

// What the tool reads and writes besides its sources and labels.
struct MakeStreams {
  std::istream& standard_input;
  std::ostream& standard_output;
  output::Diagnostics& diagnostics;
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

}  // namespace cassette::make
