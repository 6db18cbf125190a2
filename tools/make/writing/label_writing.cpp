#include "make/writing/label_writing.h"

#include "output/tool_run.h"

namespace cassette::make {

int write_labels(const LabelPlan& plan, const MakeOptions& options, LabelFiles& files,
                 std::ostream& out) {
  const bool written = files.write(plan.labels, options.force);
  if (plan.summary) {
    summarise(out, *plan.summary, written);
  }
  if (!written) {
    return output::exit_failed;
  }
  std::vector<Text> paths;
  for (const PlannedLabel& label : plan.labels) {
    paths.push_back(label.path);
  }
  if (options.copies && !files.print(paths, *options.copies, options.port)) {
    return output::exit_failed;
  }
  return output::exit_done;
}

}  // namespace cassette::make
