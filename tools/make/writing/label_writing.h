#pragma once

#include <vector>

#include "make/plan/label_plan.h"
#include "make/plan/make_options.h"
#include "make/writing/label_files.h"

namespace cassette::make {

// Writes the labels, only when none of their files is in the way (or with
// --force), and prints them as asked. Returns the exit status: done when all
// was done, failed after a problem.
int write_labels(const std::vector<PlannedLabel>& labels, const MakeOptions& options,
                 LabelFiles& files);

}  // namespace cassette::make
