// Ending on a signal without leaving a half-written file: on every signal whose default ends
// the process (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM, the real-time signals, ...)
// the handler removes the one temporary file in progress and exits with 128 plus the signal's
// number; a fault of the program's own removes it too and then ends the program as the fault
// would have. A closed pipe, and a file past the limit of size, are write errors, not signals.
#pragma once

namespace cassette::output {

void end_cleanly_on_signals();

// The file to remove if a signal ends the program; path must stay valid until
// keep_on_interruption. One at a time.
void remove_on_interruption(const char* path);
void keep_on_interruption();

}  // namespace cassette::output
