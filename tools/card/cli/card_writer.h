// Makes the card: reads the labels, fits their text on the layout's panels and writes the
// sheets of cards as a PDF, PNG or SVG file, or to standard output.
#pragma once

#include "card/cli/command_line.h"

namespace cassette::card {

// Throws ToolError, or UsageError for options that the layout cannot take; a file at the
// output's path is then as it was before.
void write_card(const CardOptions& options);

// One line for each layout: its name, its size, its panels and what it is.
void list_layouts();

}  // namespace cassette::card
