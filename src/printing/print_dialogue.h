#pragma once

namespace cassette {

struct RunState;

// Menu choice 2: prints copies of a saved label.
void print_labels(RunState& state);

}  // namespace cassette
