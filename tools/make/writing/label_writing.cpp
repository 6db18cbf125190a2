/*
 * Checks every target before the first write, so a file in the way stops the run with nothing
 * written. A later write failure keeps the earlier files and skips printing.
 */
#include "make/writing/label_writing.h"

#include "output/tool_run.h"

namespace cassette::make {

int write_labels(const std::vector<PlannedLabel>& labels, const MakeOptions& options,
                 LabelFiles& files) {
  bool clear = true;
  for (const PlannedLabel& label : labels) {
    // With check_absent left of clear, every file in the way is reported.
    clear = (options.force || files.check_absent(label.path)) && clear;
  }
  if (!clear) {
    return output::exit_failed;
  }
  std::vector<Text> written;
  for (const PlannedLabel& label : labels) {
    if (!files.write(label.path, label.label)) {
      return output::exit_failed;
    }
    written.push_back(label.path);
  }
  if (options.copies && !files.print(written, *options.copies, options.port)) {
    return output::exit_failed;
  }
  return output::exit_done;
}

}  // namespace cassette::make
