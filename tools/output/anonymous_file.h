// A temporary file that no name points to: it goes when its descriptor is closed, even if the
// program is killed.
#pragma once

namespace cassette::output {

// The descriptor, open for reading and writing, in TMPDIR or /tmp; -1 with errno set if none
// can be made.
int open_anonymous_file();

}  // namespace cassette::output
