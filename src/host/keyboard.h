#pragma once

#include <cstdint>
#include <optional>

#include "host/clock.h"

namespace cassette {

// One key from the type-ahead: a character code 1-255, or code 0 with the
// PC scan code of an extended key.
struct Key {
  std::uint8_t code = 0;
  std::uint8_t scan = 0;
  friend bool operator==(const Key&, const Key&) = default;
};

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // The next key from the type-ahead, in the order pressed; never waits.
  virtual std::optional<Key> read_key() = 0;
  // Reads and clears the break flag in one step.
  virtual bool take_break() = 0;
  // Sleeps until a key is waiting, a break or an end request (EndRequests)
  // arrives, or the deadline (if any) passes.
  virtual void wait(std::optional<TimePoint> deadline) = 0;
};

}  // namespace cassette
