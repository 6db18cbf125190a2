#pragma once

#include <vector>

#include "app/wired_program.h"
#include "host/file_staging.h"
#include "make/plan/label_plan.h"
#include "output/diagnostics.h"
#include "services/values/text.h"

namespace cassette::make {

// The label files, written and printed by the program wired on the host:
// written through its channels as one set, which its drives stage, and
// printed as its print request prints them. Each part ends as a run of the
// program ends, its channels closed; its problems are told in the tool's
// words.
class LabelFiles {
 public:
  LabelFiles(WiredProgram& program, FileStaging& staging, output::Diagnostics& diagnostics)
      : program_(program), staging_(staging), diagnostics_(diagnostics) {}

  // Writes the labels' ten lines each, and puts the files in place together:
  // only when no name is taken (with `replace`, by anything but a file), and
  // none of them after a problem. False after a problem.
  bool write(const std::vector<PlannedLabel>& labels, bool replace);
  // Prints the copies of each file as the program's print request does, one
  // print job for each; false after a problem.
  bool print(const std::vector<Text>& paths, int copies, int port);

 private:
  // Whether the name is free for the label: nothing there, or a file and
  // `replace`; a problem when it is not.
  bool name_free(const Text& path, bool replace);
  void tell_in_the_way(const Text& path, NameHolder holder);

  WiredProgram& program_;
  FileStaging& staging_;
  output::Diagnostics& diagnostics_;
};

}  // namespace cassette::make
