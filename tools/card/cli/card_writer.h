// Makes the card: reads the labels or the track sources and the cover, fits their text on the
// layout's panels and writes the sheets of cards as a PDF, PNG or SVG file, or to standard
// output.
#pragma once

#include "card/cli/command_line.h"

namespace cassette::card {

// The exit status: exit_failed when the sources' problems have been told. Throws ToolError, or
// UsageError for options that the input or the layout cannot take; a file at the output's path
// is then as it was before.
int write_card(const CardOptions& options);

// One line for each layout: its name, its size, its panels and what it is.
void list_layouts();

}  // namespace cassette::card
