#pragma once

#include <istream>
#include <optional>
#include <ostream>
#include <vector>

#include "labelfile/label_record.h"
#include "make/plan/make_options.h"
#include "make/plan/side_summary.h"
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

// The labels of every side, and with --summary what it is to show once they
// are written, or not.
struct LabelPlan {
  std::vector<PlannedLabel> labels;
  std::optional<PlanSummary> summary;
};

// Reads the sources and makes the label of each side; nothing unless every
// one of them fits, after the summary (naming no file) when it is asked for.
std::optional<LabelPlan> plan_labels(const MakeOptions& options, MakeStreams& streams);

}  // namespace cassette::make
