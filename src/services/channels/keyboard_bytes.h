#pragma once

#include <cstdint>
#include <optional>

#include "services/channels/byte_source.h"

namespace cassette {

class Console;

// The keyboard as a source of bytes: each key waited for, without echo.
// Ctrl-Z (1A) ends the data, the break key stops the run, and extended keys
// are passed over, having no byte of their own.
class KeyboardBytes : public ByteSource {
 public:
  explicit KeyboardBytes(Console& console) : console_(console) {}
  std::optional<std::uint8_t> take() override;
  void give_back() override { given_back_ = last_; }
  bool line_feed_may_follow() const override { return false; }

 private:
  Console& console_;
  std::optional<std::uint8_t> last_;
  std::optional<std::uint8_t> given_back_;
};

}  // namespace cassette
