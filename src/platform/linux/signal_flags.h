#pragma once

#include <poll.h>
#include <signal.h>

#include <utility>
#include <vector>

// The host's signals as flags: SIGINT is the break key; SIGTERM, SIGHUP and
// every other catchable signal whose default ends the process ask the run to
// end, and so do the fault signals when another process sends them; SIGWINCH
// tells that the terminal changed its size. SIGPIPE is ignored, so that a
// closed pipe is an error of its write.

namespace cassette {

class SignalFlags {
 public:
  // The signals that ask the run to end: every one whose default action ends
  // the process and that a handler can take, but the break key's and the
  // fault signals: SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM,
  // SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGPWR, SIGIO, SIGSTKFLT and
  // SIGRTMIN to SIGRTMAX. SIGXFSZ that the kernel sends for a write of our own
  // past the file size limit asks nothing: that write fails with EFBIG and is
  // reported as its file's failure.
  static std::vector<int> end_signals();
  // The signals that tell of a fault of the program itself: SIGSEGV, SIGBUS,
  // SIGILL, SIGFPE, SIGTRAP, SIGABRT and SIGSYS. Sent by another process (kill,
  // sigqueue), each asks the run to end like the end signals, whatever its
  // number; a real fault, or one the program raises itself (abort), keeps the
  // action it had before (the default, or a sanitizer's report).
  static std::vector<int> fault_signals();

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

  // A descriptor that becomes readable when a child process changes state
  // (a signalfd of SIGCHLD, blocked from then on, in every sleep too), for
  // the waits for a child where a pidfd cannot be had; -1 when it cannot be
  // made. Made once, at the first call; `drain_child_changes` empties it
  // before a look at the children, so that a later change wakes the sleep.
  int child_changes();
  void drain_child_changes();

  // Marks the writes to the terminal (`descriptor`, standard output) that are
  // under way. An end request that comes while the terminal takes no output
  // (a stalled link, a stopped terminal) sends that write and all later
  // output of the run to /dev/null (standard error too when it is the same
  // terminal), so that the end is never held up by a
  // terminal that nobody reads: the kernel restarts a blocked write after
  // each signal, and ncurses writes again after EINTR and EAGAIN alike.
  // While an end request stands, the look is taken again every tenth of a
  // second for as long as the writes last.
  void begin_terminal_writes(int descriptor);
  void end_terminal_writes();
  // Whether the terminal's output has been sent away.
  bool terminal_output_cut() const;
  // The writes of one scope to standard output, the terminal.
  class TerminalWrites {
   public:
    explicit TerminalWrites(SignalFlags& signals);
    ~TerminalWrites() { signals_.end_terminal_writes(); }
    TerminalWrites(const TerminalWrites&) = delete;
    TerminalWrites& operator=(const TerminalWrites&) = delete;

   private:
    SignalFlags& signals_;
  };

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
  std::vector<std::pair<int, struct sigaction>> saved_;
  sigset_t saved_mask_{};
  sigset_t flagged_{};
  sigset_t sleep_mask_{};
  int child_changes_ = -1;
  bool installed_ = false;
  Interrupt interrupt_;
};

}  // namespace cassette
