#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "host/clock.h"
#include "host/keyboard.h"

// The bytes that a terminal sends for keys, turned into the PC's key codes.

namespace cassette {

// The extended key given for a typed character that the PC character set
// lacks. No PC key has this scan code, so the line editor answers it with its
// bell and the menus ignore it.
inline constexpr Key unmatched_character{0, 0xFF};

// How long the rest of an escape sequence may take to arrive; an Esc with
// nothing after it for this long is the Esc key.
inline constexpr Duration escape_sequence_wait = std::chrono::milliseconds(50);

struct DecodedKey {
  std::size_t length = 0;  // the bytes taken; 0 while the key is incomplete
  std::optional<Key> key;  // none when the bytes mean no PC key
  friend bool operator==(const DecodedKey&, const DecodedKey&) = default;
};

// Decodes the key at the front of `bytes` (not empty). `complete` tells that
// no more bytes of it can come, so an incomplete sequence is decided now: a
// lone Esc is the Esc key, anything else cut short is dropped.
DecodedKey decode_key(std::string_view bytes, bool complete);

// The terminal's type-ahead: bytes in as they arrive, decoded at once with
// the time they arrived, keys out in the order typed. It holds at most
// `type_ahead` keys, a line's worth and its Enter; when it is full, a new key
// takes the place of the newest one waiting, so that a paste keeps its start
// and the last key typed is never lost. A Ctrl-C does not queue: it is the
// break, seen at once however many keys wait before it.
class KeyDecoder {
 public:
  static constexpr std::size_t type_ahead = 256;
  // Bytes that can still be the start of one key; more of them are no key.
  static constexpr std::size_t longest_sequence = 32;

  void add(std::string_view bytes, TimePoint arrival);
  // The next complete key; never waits.
  std::optional<Key> next(TimePoint now);
  // Whether a complete key is waiting.
  bool ready(TimePoint now);
  // When the bytes still waiting for the rest of their sequence are decided.
  std::optional<TimePoint> deadline() const;
  // Reads and clears whether a Ctrl-C arrived.
  bool take_break();
  bool break_pending() const { return break_; }
  // The bytes not yet decided: the start of one key, at most longest_sequence.
  std::size_t pending() const { return pending_.size(); }
  std::size_t waiting() const { return keys_.size(); }

 private:
  // Decodes the pending bytes as far as they go; `complete` decides the
  // start of a key that can get no more bytes.
  void decode(bool complete);
  void decide_if_due(TimePoint now);
  void queue(Key key);

  std::string pending_;
  TimePoint pending_arrival_{};
  std::deque<Key> keys_;
  bool break_ = false;
};

}  // namespace cassette
