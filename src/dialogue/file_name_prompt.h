#pragma once

#include "services/values/text.h"

namespace cassette {

class Console;

// Asks for the label file's name on its own screen and returns it followed by
// ".lbl", exactly as typed otherwise.
Text ask_file_name(Console& console);

}  // namespace cassette
