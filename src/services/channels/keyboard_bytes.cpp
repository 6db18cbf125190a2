/*
 * Feeds the field reader one byte per key press, blocking in the console until a key with a
 * nonzero code arrives.
 */
#include "services/channels/keyboard_bytes.h"

#include <utility>

#include "services/console/console.h"
#include "services/runtime/run_error.h"

namespace cassette {

namespace {

constexpr std::uint8_t break_code = 3;
constexpr std::uint8_t end_mark = 0x1A;

}  // namespace

std::optional<std::uint8_t> KeyboardBytes::take() {
  if (given_back_) {
    return std::exchange(given_back_, std::nullopt);
  }
  Key key = console_.wait_for_key();
  while (key.code == 0) {
    key = console_.wait_for_key();
  }
  if (key.code == break_code) {
    break_stop();
  }
  // The end mark is kept as no byte, so giving it back leaves nothing pending.
  last_ = key.code == end_mark ? std::nullopt : std::optional<std::uint8_t>(key.code);
  return last_;
}

}  // namespace cassette
