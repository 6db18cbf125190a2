// Ending on SIGINT, SIGTERM or SIGHUP without leaving a half-written file: the handler removes
// the one temporary file in progress and exits with 128 plus the signal's number. A closed
// pipe is a write error, not a signal.
#pragma once

namespace cassette::output {

void end_cleanly_on_signals();

// The file to remove if a signal ends the program; path must stay valid until
// keep_on_interruption. One at a time.
void remove_on_interruption(const char* path);
void keep_on_interruption();

}  // namespace cassette::output
