#pragma once

namespace cassette {

class Console;

// The two title screens, each waiting for its one key: "b" or "B", then the
// space bar.
void show_title_screens(Console& console);

}  // namespace cassette
