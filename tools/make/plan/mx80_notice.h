#pragma once

#include <vector>

#include "make/plan/label_plan.h"
#include "output/diagnostics.h"

namespace cassette::make {

// One notice for all the labels of a run when they hold characters of the PC
// set's upper half, which an MX-80 prints as nothing or in italics: which
// they are, and that a printer set to the PC 437 table prints them.
void tell_mx80_characters(const std::vector<PlannedLabel>& labels,
                          output::Diagnostics& diagnostics);

}  // namespace cassette::make
