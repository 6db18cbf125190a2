#include "platform/linux/terminal_keyboard.h"

#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "platform/linux/signal_flags.h"
#include "platform/linux/terminal_display.h"

namespace cassette {

namespace {

// How often long work looks whether the terminal is still there.
constexpr Duration terminal_look_interval = std::chrono::milliseconds(100);

// The kernel's clock at its tick, which costs a few nanoseconds to read: the
// copy loop asks for it once per copy.
TimePoint coarse_now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return TimePoint{std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec)};
}

std::optional<TimePoint> earliest(std::optional<TimePoint> a, std::optional<TimePoint> b) {
  if (!a || !b) {
    return a ? a : b;
  }
  return std::min(*a, *b);
}

}  // namespace

TerminalKeyboard::TerminalKeyboard(SignalFlags& signals, TerminalDisplay& display, Clock& clock)
    : signals_(signals), display_(display), clock_(clock) {}

std::optional<Key> TerminalKeyboard::read_key() {
  receive();
  return decoder_.next(clock_.now());
}

bool TerminalKeyboard::take_break() {
  receive();
  // Both are taken: a Ctrl-C and a SIGINT at once are one break.
  const bool typed = decoder_.take_break();
  return signals_.take_break() || typed;
}

bool TerminalKeyboard::end_requested() {
  if (signals_.end_requested() || input_closed_) {
    return true;
  }
  if (coarse_now() - last_look_ >= terminal_look_interval) {
    receive();
  }
  return input_closed_;
}

void TerminalKeyboard::wait(std::optional<TimePoint> deadline) {
  for (;;) {
    display_.follow_resize();
    receive();
    const TimePoint now = clock_.now();
    if (decoder_.ready(now) || signals_.break_pending() || decoder_.break_pending() ||
        end_requested() || (deadline && now >= *deadline)) {
      return;
    }
    // Bytes of an unfinished escape sequence are decided when their wait ends.
    sleep_for_input(earliest(deadline, decoder_.deadline()));
  }
}

bool TerminalKeyboard::receive() {
  if (input_closed_) {
    return false;
  }
  last_look_ = coarse_now();
  pollfd input{.fd = STDIN_FILENO, .events = POLLIN, .revents = 0};
  if (poll(&input, 1, 0) <= 0) {
    return true;
  }
  std::array<char, 4096> bytes;
  const ssize_t got = read(STDIN_FILENO, bytes.data(), bytes.size());
  if (got > 0) {
    decoder_.add({bytes.data(), static_cast<std::size_t>(got)}, clock_.now());
  } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
    input_closed_ = true;
  }
  return !input_closed_;
}

void TerminalKeyboard::sleep_for_input(std::optional<TimePoint> until) {
  timespec timeout{};
  if (until) {
    const auto left = std::max(*until - clock_.now(), Duration::zero()).count();
    timeout = {.tv_sec = static_cast<time_t>(left / 1'000'000'000),
               .tv_nsec = static_cast<long>(left % 1'000'000'000)};
  }
  pollfd input{.fd = STDIN_FILENO, .events = POLLIN, .revents = 0};
  signals_.sleep(&input, 1, until ? &timeout : nullptr, SignalFlags::Wakers::any_flag);
}

}  // namespace cassette
