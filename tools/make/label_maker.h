#pragma once

#include <istream>
#include <ostream>

#include "make/command_line.h"
#include "make/diagnostics.h"
#include "make/label_files.h"

namespace cassette::make {

// What the tool reads and writes besides its sources and labels.
struct MakeStreams {
  std::istream& standard_input;
  std::ostream& standard_output;
  Diagnostics& diagnostics;
};

// Reads the sources, makes the label of each side and, only when every one
// of them fits, writes them all and prints them as asked. Returns the exit
// status: 0 when all was done, 1 after any problem.
int make_labels(const MakeOptions& options, MakeStreams& streams, LabelFiles& files);

}  // namespace cassette::make
