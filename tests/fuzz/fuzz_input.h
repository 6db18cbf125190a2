#pragma once

// What the fuzz targets share: the input taken apart byte by byte, and a
// broken property stopping the run with a finding that says which.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/display.h"

namespace cassette::testing {

inline void require(bool holds, const char* property) {
  if (!holds) {
    std::fprintf(stderr, "broken: %s\n", property);
    std::abort();
  }
}

// Every picture shown, at every wait, has the cursor on the screen.
inline void require_cursor_on_screen(const Screen& screen) {
  require(screen.cursor_row >= 1 && screen.cursor_row <= screen_rows, "the cursor row is 1 to 25");
  require(screen.cursor_column >= 1 && screen.cursor_column <= screen.width,
          "the cursor column is on the screen");
}

inline std::string bytes_of(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// The fuzzer's input read from the front; past its end every byte is 0.
class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool done() const { return at_ == size_; }
  std::uint8_t next() { return done() ? 0 : data_[at_++]; }
  std::uint16_t next_pair() {
    const int high = next();
    return static_cast<std::uint16_t>(high << 8 | next());
  }
  // Up to `count` bytes, fewer at the end.
  std::string take(std::size_t count) {
    count = std::min(count, size_ - at_);
    std::string taken = bytes_of(data_ + at_, count);
    at_ += count;
    return taken;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace cassette::testing
