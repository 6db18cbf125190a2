#pragma once

#include "services/console/console.h"
#include "services/values/text.h"

namespace cassette {

// The longest line the editor holds.
inline constexpr int max_line_length = 255;

// Reads keys until Enter and returns the line typed and edited at the
// cursor, echoed on the screen. A break ends the run instead.
Text edit_line(Console& console);

// The editor's warning: 1000 Hz for one tick, then 500 Hz for one tick.
void editor_bell(Console& console);

}  // namespace cassette
