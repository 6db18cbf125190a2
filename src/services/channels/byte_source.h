#pragma once

#include <cstdint>
#include <optional>

namespace cassette {

// Where a channel open for input takes its bytes from.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // The next byte, or nothing at the end of the data.
  virtual std::optional<std::uint8_t> take() = 0;
  // Gives back the byte just taken; the next take returns it again.
  virtual void give_back() = 0;
  // Whether a CR is followed by an LF worth looking for; a typist never
  // sends one, and waiting for it would hang the field.
  virtual bool line_feed_may_follow() const = 0;
};

}  // namespace cassette
