#include "output/interruption.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>

namespace cassette::output {
namespace {

std::atomic<const char*> temporary_file{nullptr};
static_assert(std::atomic<const char*>::is_always_lock_free);

extern "C" void end_on_signal(int signal_number) {
  if (const char* path = temporary_file.load(); path != nullptr) {
    unlink(path);
  }
  _exit(128 + signal_number);
}

}  // namespace

void end_cleanly_on_signals() {
  struct sigaction action {};
  action.sa_handler = end_on_signal;
  sigfillset(&action.sa_mask);
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    sigaction(signal_number, &action, nullptr);
  }
  // A reader that goes away is a failed write, reported as such.
  signal(SIGPIPE, SIG_IGN);
}

void remove_on_interruption(const char* path) {
  temporary_file.store(path);
}

void keep_on_interruption() {
  temporary_file.store(nullptr);
}

}  // namespace cassette::output
