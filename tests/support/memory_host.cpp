/*
 * Plays the console's devices without real waiting: sleeping or waiting moves the fake clock
 * instead. The keyboard's script is one queue of timed events, taken strictly from the front, so
 * an event that is not yet due holds back those behind it. Breaks and end requests become flags as
 * they reach the front, while keys stay queued until read.
 */
#include "memory_host.h"

#include <algorithm>
#include <utility>

namespace cassette::testing {

void FakeClock::sleep_until(TimePoint deadline) {
  if (deadline > now_) {
    slept_ += deadline - now_;
    now_ = deadline;
  }
}

void MemoryDisplay::show(const Screen& screen) {
  shown_ = screen;
  ++show_count_;
  if (on_show) {
    on_show(screen);
  }
}

ScriptedKeyboard& ScriptedKeyboard::at(TimePoint when) {
  next_time_ = when;
  return *this;
}

ScriptedKeyboard& ScriptedKeyboard::type(std::string_view bytes) {
  for (const char c : bytes) {
    key(static_cast<std::uint8_t>(c));
  }
  return *this;
}

ScriptedKeyboard& ScriptedKeyboard::key(std::uint8_t code) {
  // Without a call of at, the event gets the clock's starting time and so is due from the
  // beginning.
  events_.push_back({Kind::key, Key{code, 0}, next_time_.value_or(TimePoint{})});
  return *this;
}

ScriptedKeyboard& ScriptedKeyboard::extended(std::uint8_t scan) {
  events_.push_back({Kind::key, Key{0, scan}, next_time_.value_or(TimePoint{})});
  return *this;
}

ScriptedKeyboard& ScriptedKeyboard::press_break() {
  events_.push_back({Kind::brk, Key{}, next_time_.value_or(TimePoint{})});
  return *this;
}

ScriptedKeyboard& ScriptedKeyboard::request_end() {
  events_.push_back({Kind::end, Key{}, next_time_.value_or(TimePoint{})});
  return *this;
}

void ScriptedKeyboard::deliver_signals() {
  // Stops at the first key, due or not: a break scripted after a key shows up once that key has
  // been read.
  while (!events_.empty() && events_.front().kind != Kind::key &&
         events_.front().when <= clock_.now()) {
    (events_.front().kind == Kind::brk ? break_flag_ : end_flag_) = true;
    events_.pop_front();
  }
}

bool ScriptedKeyboard::key_due() const {
  return !events_.empty() && events_.front().kind == Kind::key &&
         events_.front().when <= clock_.now();
}

std::optional<Key> ScriptedKeyboard::read_key() {
  deliver_signals();
  if (!key_due()) {
    return std::nullopt;
  }
  const Key k = events_.front().key;
  events_.pop_front();
  return k;
}

bool ScriptedKeyboard::take_break() {
  deliver_signals();
  // A break is reported once and then cleared, whereas the end request stays set.
  return std::exchange(break_flag_, false);
}

bool ScriptedKeyboard::end_requested() {
  deliver_signals();
  return end_flag_;
}

void ScriptedKeyboard::wait(std::optional<TimePoint> deadline) {
  deliver_signals();
  if (key_due() || break_flag_ || end_flag_) {
    return;
  }
  if (!events_.empty()) {
    // The front event is still in the future here, so the clock jumps to it, or to the deadline if
    // that comes first.
    const TimePoint next = events_.front().when;
    clock_.set(deadline ? std::min(next, *deadline) : next);
    deliver_signals();
    return;
  }
  // With no event left and no deadline nothing could end this wait, so the test stops with an
  // exception.
  if (!deadline) {
    throw ScriptExhausted();
  }
  clock_.set(std::max(clock_.now(), *deadline));
}

void RecordingSpeaker::start_tone(int hertz, Duration length) {
  tones_.push_back({clock_.now(), hertz, length});
}

}  // namespace cassette::testing
