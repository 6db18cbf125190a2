// A label file read as the print request of the program reads it: through its channels and
// its field reader, so that a file gives the same ten values here as there.
#pragma once

#include <string>

#include "labelfile/label_record.h"

namespace cassette::card {

// Throws output::ToolError when the file cannot be read or is no whole label.
LabelRecord read_label(const std::string& path);

}  // namespace cassette::card
