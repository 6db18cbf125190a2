#pragma once

#include "make/plan/side_split.h"
#include "output/diagnostics.h"

namespace cassette::make {

// A notice for each line of the side's label that the file stores with its
// double quotes changed.
void tell_changed_quotes(const Side& side, output::Diagnostics& diagnostics);

}  // namespace cassette::make
