#include "platform/linux/signal_flags.h"

#include <fcntl.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <iterator>
#include <span>

namespace cassette {

namespace {

// Set by the signal handlers at any moment, hence atomic; with the state of
// the terminal's output below, the only mutable state outside an object.
std::atomic<bool> break_flag{false};
std::atomic<bool> end_flag{false};
std::atomic<bool> resize_flag{false};
static_assert(std::atomic<bool>::is_always_lock_free);

// The terminal's descriptor while a write to it is under way, else -1; where
// its output goes once the end has cut it off.
std::atomic<int> terminal_writing{-1};
std::atomic<int> output_sink{-1};
std::atomic<bool> output_cut{false};
static_assert(std::atomic<int>::is_always_lock_free);

// How often an end request looks again at a terminal write that goes on.
constexpr timeval output_look_interval{.tv_sec = 0, .tv_usec = 100'000};

void look_again_at_the_output(bool on) {
  const itimerval timer{.it_interval = on ? output_look_interval : timeval{},
                        .it_value = on ? output_look_interval : timeval{}};
  ::setitimer(ITIMER_REAL, &timer, nullptr);
}

// Only with an end request standing and a terminal write under way: cuts the
// output off when the terminal has no room for it, and otherwise looks again
// shortly (SIGALRM, itself an end signal, brings the look back here).
void cut_stalled_output() {
  const int descriptor = terminal_writing.load();
  if (descriptor < 0 || output_cut.load()) {
    return;
  }
  const int saved_errno = errno;  // of the code that the signal interrupted
  pollfd room{.fd = descriptor, .events = POLLOUT, .revents = 0};
  const bool stalled = ::poll(&room, 1, 0) == 0 && output_sink.load() >= 0;
  if (stalled) {
    // Standard error on the same terminal goes too: what is written there
    // after the run would wait for it as well.
    struct stat output {};
    struct stat errors {};
    const bool errors_there = ::fstat(descriptor, &output) == 0 &&
                              ::fstat(STDERR_FILENO, &errors) == 0 && S_ISCHR(output.st_mode) &&
                              S_ISCHR(errors.st_mode) && output.st_rdev == errors.st_rdev;
    ::dup2(output_sink.load(), descriptor);
    if (errors_there) {
      ::dup2(output_sink.load(), STDERR_FILENO);
    }
    output_cut = true;
  }
  look_again_at_the_output(!stalled);
  errno = saved_errno;
}

constexpr int fault_signal_numbers[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP, SIGABRT, SIGSYS};
// The faults of an instruction, which meets its fault again when the handler
// returns.
constexpr int instruction_faults[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE};

// What each fault signal did before the handler was installed: written before
// the handler can run, read by it.
struct sigaction actions_before[NSIG];

bool is_one_of(int signal, std::span<const int> signals) {
  return std::find(signals.begin(), signals.end(), signal) != signals.end();
}

// Sent by a process with kill, sigqueue or tgkill, not by the kernel; si_pid
// names the sender.
bool sent_by_a_process(const siginfo_t* info) {
  return info != nullptr &&
         (info->si_code == SI_USER || info->si_code == SI_QUEUE || info->si_code == SI_TKILL);
}

// The kernel's own SIGXFSZ, for a write of ours past the file size limit:
// sent as by kill, from our own process.
bool is_own_file_size_limit(int signal, const siginfo_t* info) {
  return signal == SIGXFSZ && info != nullptr && info->si_code == SI_USER &&
         info->si_pid == ::getpid();
}

bool is_request_of_another_process(const siginfo_t* info) {
  return sent_by_a_process(info) && info->si_pid != ::getpid();
}

// A real fault goes to the action found before. A faulting instruction meets
// its fault again on return from here; any other (a trap, a bad system call,
// the program's own abort or raise) is raised again, and comes once the
// handler has returned.
void pass_on_fault(int signal, const siginfo_t* info) {
  ::sigaction(signal, &actions_before[signal], nullptr);
  if (info == nullptr || info->si_code <= 0 || !is_one_of(signal, instruction_faults)) {
    ::raise(signal);
  }
}

void on_signal(int signal, siginfo_t* info, void*) {
  switch (signal) {
    case SIGINT:
      break_flag = true;
      break;
    case SIGWINCH:
      resize_flag = true;
      break;
    default:
      if (is_one_of(signal, fault_signal_numbers) && !is_request_of_another_process(info)) {
        pass_on_fault(signal, info);
      } else if (!is_own_file_size_limit(signal, info)) {
        end_flag = true;
        cut_stalled_output();
      }
      break;
  }
}

}  // namespace

std::vector<int> SignalFlags::end_signals() {
  std::vector<int> signals = {SIGTERM, SIGHUP,  SIGQUIT,   SIGUSR1, SIGUSR2, SIGALRM,
                              SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGPWR,  SIGIO};
#ifdef SIGSTKFLT
  signals.push_back(SIGSTKFLT);
#endif
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) {
    signals.push_back(signal);
  }
  return signals;
}

std::vector<int> SignalFlags::fault_signals() {
  return {std::begin(fault_signal_numbers), std::end(fault_signal_numbers)};
}

SignalFlags::SignalFlags(Interrupt interrupt) : interrupt_(interrupt) {
  sigemptyset(&flagged_);
  for (const int signal : fault_signal_numbers) {
    ::sigaction(signal, nullptr, &actions_before[signal]);
  }
  std::vector<int> handled = end_signals();
  handled.insert(handled.begin(), {SIGINT, SIGWINCH, SIGPIPE});
  handled.insert(handled.end(), std::begin(fault_signal_numbers), std::end(fault_signal_numbers));
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  for (const int signal : handled) {
    // Interrupted reads and writes go on; ppoll returns early all the same,
    // which is what wakes the waits.
    action.sa_flags = SA_RESTART;
    // A fault of a stack that has run out can only be taken on another one,
    // where a sanitizer has set one up.
    if (is_one_of(signal, fault_signal_numbers)) {
      action.sa_flags |= SA_ONSTACK;
    }
    if (signal == SIGPIPE) {
      action.sa_handler = SIG_IGN;
    } else {
      action.sa_flags |= SA_SIGINFO;
      action.sa_sigaction = on_signal;
      sigaddset(&flagged_, signal);
    }
    struct sigaction saved {};
    // A signal that the C library or a tool under which the program runs
    // keeps for itself is refused: it is left as it is.
    if (sigaction(signal, &action, &saved) == 0) {
      saved_.emplace_back(signal, saved);
    }
  }
  // A break must be seen at any moment, even when the parent blocked it.
  sigprocmask(SIG_UNBLOCK, &flagged_, &saved_mask_);
  sigprocmask(SIG_SETMASK, nullptr, &sleep_mask_);
  if (output_sink.load() < 0) {
    output_sink = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  }
  installed_ = true;
}

SignalFlags::~SignalFlags() {
  restore();
}

void SignalFlags::restore() {
  if (!installed_) {
    return;
  }
  if (end_requested()) {
    look_again_at_the_output(false);  // before SIGALRM ends the process again
  }
  for (const auto& [signal, saved] : saved_) {
    sigaction(signal, &saved, nullptr);
  }
  sigprocmask(SIG_SETMASK, &saved_mask_, nullptr);
  if (child_changes_ >= 0) {
    ::close(child_changes_);
    child_changes_ = -1;
  }
  if (const int sink = output_sink.exchange(-1); sink >= 0) {
    ::close(sink);
  }
  installed_ = false;
}

bool SignalFlags::take_break() {
  return break_flag.exchange(false);
}
bool SignalFlags::break_pending() const {
  return break_flag.load();
}
bool SignalFlags::end_requested() const {
  return end_flag.load() || (interrupt_ == Interrupt::end_request && break_flag.load());
}
bool SignalFlags::take_resize() {
  return resize_flag.exchange(false);
}
bool SignalFlags::resize_pending() const {
  return resize_flag.load();
}

void SignalFlags::block() {
  sigprocmask(SIG_BLOCK, &flagged_, nullptr);
}
void SignalFlags::unblock() {
  sigprocmask(SIG_UNBLOCK, &flagged_, nullptr);
}

void SignalFlags::begin_terminal_writes(int descriptor) {
  terminal_writing = descriptor;
  if (end_requested()) {
    block();
    cut_stalled_output();
    unblock();
  }
}

void SignalFlags::end_terminal_writes() {
  terminal_writing = -1;
  if (end_requested()) {
    look_again_at_the_output(false);
  }
}

SignalFlags::TerminalWrites::TerminalWrites(SignalFlags& signals) : signals_(signals) {
  signals_.begin_terminal_writes(STDOUT_FILENO);
}

bool SignalFlags::terminal_output_cut() const {
  return output_cut.load();
}

int SignalFlags::child_changes() {
  if (child_changes_ < 0) {
    sigset_t child;
    sigemptyset(&child);
    sigaddset(&child, SIGCHLD);
    // Blocked, SIGCHLD stays pending for the descriptor to tell, also while
    // a sleep unblocks the flagged signals.
    sigprocmask(SIG_BLOCK, &child, nullptr);
    sigaddset(&sleep_mask_, SIGCHLD);
    child_changes_ = ::signalfd(-1, &child, SFD_NONBLOCK | SFD_CLOEXEC);
  }
  return child_changes_;
}

void SignalFlags::drain_child_changes() {
  signalfd_siginfo change{};
  while (child_changes_ >= 0 &&
         (::read(child_changes_, &change, sizeof change) > 0 || errno == EINTR)) {
  }
}

int SignalFlags::sleep(pollfd* descriptors, nfds_t count, const timespec* timeout, Wakers wakers) {
  block();
  const bool flagged =
      end_requested() || (wakers == Wakers::any_flag && (break_pending() || resize_pending()));
  const int ready = flagged ? 0 : ppoll(descriptors, count, timeout, &sleep_mask_);
  unblock();
  return ready;
}

}  // namespace cassette
