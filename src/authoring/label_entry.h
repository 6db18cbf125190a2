#pragma once

namespace cassette {

struct RunState;

// Menu choice 1: collects one label and writes its label file.
void create_label(RunState& state);

}  // namespace cassette
