#pragma once

#include <vector>

#include "make/plan/side_split.h"
#include "output/diagnostics.h"

namespace cassette::make {

// One notice for all the sides' labels when they hold characters of the PC
// set's upper half, which an MX-80 prints as nothing or in italics: which
// they are, and that a printer set to the PC 437 table prints them.
void tell_mx80_characters(const std::vector<Side>& sides, output::Diagnostics& diagnostics);

}  // namespace cassette::make
