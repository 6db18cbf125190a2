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

class StreamBuilder {
 public:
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

// The job prefix and `copies` copies of the MIXTAPE label, byte for byte as the label program
// sends them: name "MIXTAPE", label line 1 "1. Go  2. Stay", side "A", bottom line 1 "LIVE".
inline std::vector<std::uint8_t> mixtape_stream(int copies) {
  StreamBuilder stream;
  stream.bytes({ESC, 'C', 0x0B});
  for (int copy = 0; copy < copies; ++copy) {
    stream.bytes({ESC, '3', 0x12, ESC, 'E'}).blanks(14).text("MIXTAPE");
    stream.bytes({ESC, 'F', 0x0F, ESC, 'S'}).line_end();
    stream.blanks(22).text("1. Go  2. Stay").line_end();
    for (int line = 0; line < 5; ++line) {
      stream.blanks(29).line_end();
    }
    stream.bytes({ESC, '2', ESC, 'E'}).text("SIDE").line_end();
    stream.blanks(2).text("A").bytes({ESC, 'F'}).line_end();
    stream.bytes({0x0F, ESC, 'S', 0x01}).line_end();
    stream.line_end();
    stream.blanks(27).text("LIVE").line_end();
    stream.bytes({ESC, 'S', 0x00}).blanks(29).line_end();
    stream.bytes({0x0C});
  }
  return stream.data();
}

}  // namespace cassette::preview::testing
