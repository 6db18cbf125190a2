#pragma once

#include <ostream>

#include "make/plan/label_plan.h"
#include "make/plan/make_options.h"
#include "make/writing/label_files.h"

namespace cassette::make {

// Writes the planned labels, all of them or none; with --summary tells the
// plan on `out`, naming the files only when they were written; prints them as
// asked. Returns the exit status: done when all was done, failed after a
// problem.
int write_labels(const LabelPlan& plan, const MakeOptions& options, LabelFiles& files,
                 std::ostream& out);

}  // namespace cassette::make
