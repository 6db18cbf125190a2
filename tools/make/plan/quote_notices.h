#pragma once

#include "labelfile/label_record.h"
#include "output/diagnostics.h"
#include "services/values/text.h"

namespace cassette::make {

// A notice for each line of the label at `path` that the file stores with its double quotes
// changed.
void tell_changed_quotes(const Text& path, const LabelRecord& label,
                         output::Diagnostics& diagnostics);

}  // namespace cassette::make
