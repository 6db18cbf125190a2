#include "output/interruption.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>

namespace cassette::output {
namespace {

std::atomic<const char*> temporary_file{nullptr};
static_assert(std::atomic<const char*>::is_always_lock_free);

// The faults of the program's own code, each of which ends it as it would have: what was
// there before takes them (the default, or a sanitizer's report).
constexpr int fault_signals[] = {SIGILL, SIGTRAP, SIGBUS, SIGFPE, SIGSEGV, SIGSYS};
struct sigaction before_faults[NSIG];

void remove_temporary_file() {
  if (const char* path = temporary_file.exchange(nullptr); path != nullptr) {
    unlink(path);
  }
}

extern "C" void end_on_signal(int signal_number) {
  remove_temporary_file();
  _exit(128 + signal_number);
}

extern "C" void end_on_fault(int signal_number, siginfo_t* info, void*) {
  remove_temporary_file();
  sigaction(signal_number, &before_faults[signal_number], nullptr);
  // Sent by a process, it is ended like any other; a real fault strikes again on return.
  if (info->si_code <= 0) {
    end_on_signal(signal_number);
  }
}

}  // namespace

void end_cleanly_on_signals() {
  struct sigaction action {};
  action.sa_handler = end_on_signal;
  sigfillset(&action.sa_mask);
  // Every signal whose default ends the process, the real-time ones included.
  for (const int signal_number : {SIGHUP, SIGINT, SIGQUIT, SIGABRT, SIGUSR1, SIGUSR2, SIGALRM,
                                  SIGTERM, SIGSTKFLT, SIGXCPU, SIGVTALRM, SIGPROF, SIGIO, SIGPWR}) {
    sigaction(signal_number, &action, nullptr);
  }
  for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX; ++signal_number) {
    sigaction(signal_number, &action, nullptr);
  }
  struct sigaction fault {};
  fault.sa_sigaction = end_on_fault;
  fault.sa_flags = SA_SIGINFO;
  sigfillset(&fault.sa_mask);
  for (const int signal_number : fault_signals) {
    sigaction(signal_number, &fault, &before_faults[signal_number]);
  }
  // A reader that goes away, and a file that grows past the limit of size, are failed writes,
  // reported as such.
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
}

void remove_on_interruption(const char* path) {
  temporary_file.store(path);
}

void keep_on_interruption() {
  temporary_file.store(nullptr);
}

}  // namespace cassette::output
