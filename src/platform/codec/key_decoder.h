#pragma once

#include <cstddef>
#include <cstdint>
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

// The terminal's type-ahead: bytes in as they arrive, keys out once complete.
class KeyDecoder {
 public:
  void add(std::string_view bytes, TimePoint arrival);
  // The next complete key; never waits.
  std::optional<Key> next(TimePoint now);
  // Whether a complete key is waiting.
  bool ready(TimePoint now);
  // When the bytes still waiting for the rest of their sequence are decided.
  std::optional<TimePoint> deadline() const;

 private:
  // Drops what means no key; then the key at the front, if complete.
  std::optional<DecodedKey> front(TimePoint now);

  std::string bytes_;
  TimePoint last_arrival_{};
};

}  // namespace cassette
