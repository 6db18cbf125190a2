#pragma once

#include <poll.h>
#include <signal.h>

#include <algorithm>
#include <array>

// The host's signals as flags: SIGINT is the break key; SIGTERM, SIGHUP and
// every other catchable signal whose default ends the process ask the run to
// end; SIGWINCH tells that the terminal changed its size. SIGPIPE is ignored,
// so that a closed pipe is an error of its write.

namespace cassette {

class SignalFlags {
 public:
  // The signals that ask the run to end: every catchable one whose default
  // action ends the process, but the break key's.
  static constexpr std::array<int, 11> end_signals = {SIGTERM,   SIGHUP,  SIGQUIT, SIGUSR1,
                                                      SIGUSR2,   SIGALRM, SIGXCPU, SIGXFSZ,
                                                      SIGVTALRM, SIGPROF, SIGPWR};

  // What SIGINT is: the break key of a run at a terminal, or for a run
  // without one a request to end like SIGTERM.
  enum class Interrupt { break_key, end_request };

  // Installs the handlers; they must be in place before ncurses starts, which
  // otherwise installs its own.
  explicit SignalFlags(Interrupt interrupt = Interrupt::break_key);
  ~SignalFlags();
  SignalFlags(const SignalFlags&) = delete;
  SignalFlags& operator=(const SignalFlags&) = delete;

  // Puts back the handlers and the signal mask found at start.
  void restore();

  // Reads and clears the break flag in one step.
  bool take_break();
  bool break_pending() const;
  bool end_requested() const;
  // Reads and clears the resize flag in one step.
  bool take_resize();
  bool resize_pending() const;

  // Blocks the flagged signals, so that the flags can be tested and a sleep
  // begun without a signal slipping in between; `sleep_mask` is the mask to
  // sleep with (ppoll), under which they arrive again.
  void block();
  void unblock();
  const sigset_t& sleep_mask() const { return sleep_mask_; }

  // What ends a sleep early besides its descriptors and its time-out.
  enum class Wakers { end_request, any_flag };

  // Sleeps in ppoll on `descriptors` for at most `timeout` (none: no limit).
  // An end request (and with any_flag a break or a resize too) that is
  // already flagged skips the sleep, and one that arrives during it ends it;
  // the signals are blocked from the look at the flags until ppoll unblocks
  // them, so that none comes in between unseen. Returns what ppoll returns,
  // or 0 when the sleep was skipped.
  int sleep(pollfd* descriptors, nfds_t count, const timespec* timeout, Wakers wakers);

 private:
  static constexpr auto handled = [] {
    std::array<int, 3 + end_signals.size()> all = {SIGINT, SIGWINCH, SIGPIPE};
    std::ranges::copy(end_signals, all.begin() + 3);
    return all;
  }();
  std::array<struct sigaction, handled.size()> saved_{};
  sigset_t saved_mask_{};
  sigset_t flagged_{};
  sigset_t sleep_mask_{};
  bool installed_ = false;
  Interrupt interrupt_;
};

}  // namespace cassette
