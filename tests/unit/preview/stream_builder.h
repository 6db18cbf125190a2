// Builds printer byte streams for the preview tests, readable as the bytes they stand for.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace cassette::preview::testing {

inline constexpr int ESC = 0x1B;
inline constexpr int CR = 0x0D;
inline constexpr int LF = 0x0A;

// Appends to one byte vector; the appending calls return the builder itself, so a stream can be
// written as one chain.
class StreamBuilder {
 public:
  // Takes ints so that constants and literals mix without casts; just the low 8 bits of each value
  // are kept.
  StreamBuilder& bytes(std::initializer_list<int> values) {
    for (const int value : values) {
      data_.push_back(static_cast<std::uint8_t>(value));
    }
    return *this;
  }
  StreamBuilder& text(std::string_view characters) {
    data_.insert(data_.end(), characters.begin(), characters.end());
    return *this;
  }
  // The count must not be negative, as the cast to size_t would turn it into a huge length.
  StreamBuilder& repeat(int count, int value) {
    data_.insert(data_.end(), static_cast<std::size_t>(count), static_cast<std::uint8_t>(value));
    return *this;
  }
  StreamBuilder& blanks(int count) { return repeat(count, ' '); }
  StreamBuilder& line_end() { return bytes({CR, LF}); }

  const std::vector<std::uint8_t>& data() const { return data_; }

 private:
  std::vector<std::uint8_t> data_;
};

}  // namespace cassette::preview::testing
