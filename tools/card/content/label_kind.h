// Whether an argument of the card names a label file or a track source.
#pragma once

#include <string>

namespace cassette::card {

// A label file is named NAME.lbl (any case of the extension), or holds what a label file holds
// whatever its name: its lines, then the end mark (1A hex), then nothing but NUL bytes to the
// end of its last 128-byte record. No text list, playlist or CUE sheet ends so. Anything
// else, and anything that cannot be read, is a source.
bool is_label_file(const std::string& path);

}  // namespace cassette::card
