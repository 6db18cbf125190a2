#pragma once

#include <string>
#include <vector>

#include "host/drives.h"
#include "host/end_requests.h"
#include "labelfile/label_record.h"
#include "make/command_line.h"
#include "make/diagnostics.h"
#include "services/channels/channels.h"
#include "services/values/text.h"

namespace cassette::make {

// The longest file name the program gives a label: 8 characters, then ".lbl".
inline constexpr std::size_t longest_file_name = 8;

// The characters a label's file name is made of.
bool is_file_name_character(char c);

// The path the program opens for a label: the place's drive, the file's
// name (the place's own, or the cassette name's letters, digits, - and _,
// "LABEL" when it has none), cut so that the side letter fits, then the side
// letter and ".lbl".
Text label_path(const OutputPlace& place, const Text& cassette_name,
                const std::string& side_letter);

// The label files on the program's drives, written and printed through the
// program's own channels.
class LabelFiles {
 public:
  LabelFiles(Drives& drives, Channels& channels, EndRequests& end_requests,
             Diagnostics& diagnostics)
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
  Diagnostics& diagnostics_;
};

}  // namespace cassette::make
