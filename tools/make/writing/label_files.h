#pragma once

#include <vector>

#include "host/drives.h"
#include "host/end_requests.h"
#include "labelfile/label_record.h"
#include "output/diagnostics.h"
#include "services/channels/channels.h"
#include "services/values/text.h"

namespace cassette::make {

// The label files on the program's drives, written and printed through the
// program's own channels.
class LabelFiles {
 public:
  LabelFiles(Drives& drives, Channels& channels, EndRequests& end_requests,
             output::Diagnostics& diagnostics)
      : drives_(drives),
        channels_(channels),
        end_requests_(end_requests),
        diagnostics_(diagnostics) {}

  // Whether the path names a file that is there; a problem when it is.
  bool check_absent(const Text& path);
  // Writes the label's ten lines; false after a problem.
  bool write(const Text& path, const LabelRecord& label);
  // Prints the copies of each file as the program's print request does, one
  // print job for each; false after a problem.
  bool print(const std::vector<Text>& paths, int copies, int port);

 private:
  Drives& drives_;
  Channels& channels_;
  EndRequests& end_requests_;
  output::Diagnostics& diagnostics_;
};

}  // namespace cassette::make
