#include "platform/linux/signal_flags.h"

#include <atomic>

namespace cassette {

namespace {

// Set by the signal handlers at any moment, hence atomic; the only mutable
// state outside an object.
std::atomic<bool> break_flag{false};
std::atomic<bool> end_flag{false};
std::atomic<bool> resize_flag{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void on_signal(int signal) {
  switch (signal) {
    case SIGINT:
      break_flag = true;
      break;
    case SIGWINCH:
      resize_flag = true;
      break;
    default:
      end_flag = true;
      break;
  }
}

}  // namespace

SignalFlags::SignalFlags(Interrupt interrupt) : interrupt_(interrupt) {
  sigemptyset(&flagged_);
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  // Interrupted reads and writes go on; ppoll returns early all the same,
  // which is what wakes the waits.
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < handled.size(); ++i) {
    const int signal = handled[i];
    action.sa_handler = signal == SIGPIPE ? SIG_IGN : on_signal;
    if (signal != SIGPIPE) {
      sigaddset(&flagged_, signal);
    }
    sigaction(signal, &action, &saved_[i]);
  }
  // A break must be seen at any moment, even when the parent blocked it.
  sigprocmask(SIG_UNBLOCK, &flagged_, &saved_mask_);
  sigprocmask(SIG_SETMASK, nullptr, &sleep_mask_);
  installed_ = true;
}

SignalFlags::~SignalFlags() {
  restore();
}

void SignalFlags::restore() {
  if (!installed_) {
    return;
  }
  for (std::size_t i = 0; i < handled.size(); ++i) {
    sigaction(handled[i], &saved_[i], nullptr);
  }
  sigprocmask(SIG_SETMASK, &saved_mask_, nullptr);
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

int SignalFlags::sleep(pollfd* descriptors, nfds_t count, const timespec* timeout, Wakers wakers) {
  block();
  const bool flagged =
      end_requested() || (wakers == Wakers::any_flag && (break_pending() || resize_pending()));
  const int ready = flagged ? 0 : ppoll(descriptors, count, timeout, &sleep_mask_);
  unblock();
  return ready;
}

}  // namespace cassette
