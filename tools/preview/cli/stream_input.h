// Reads the printer byte stream block by block, from a capture file or from standard input.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace cassette::preview {

class StreamInput {
 public:
  // An empty path reads standard input. rereadable: the stream can be read a second time; a
  // pipe is then kept in a temporary file that no name points to. Throws ToolError.
  StreamInput(const std::string& path, bool rereadable);
  ~StreamInput();
  StreamInput(const StreamInput&) = delete;
  StreamInput& operator=(const StreamInput&) = delete;

  // Hands each block to take until the stream ends or take returns false. Throws ToolError.
  void read(const std::function<bool(std::span<const std::uint8_t>)>& take);
  // Back to the start, for the stream to be read again (only when made rereadable).
  void rewind();

  // "standard input" or the file's name in quotes, for messages.
  const std::string& source() const { return source_; }

 private:
  [[noreturn]] void fail(const std::string& what, int error) const;

  std::string source_;
  int descriptor_ = -1;
  bool owned_ = false;  // the descriptor is ours to close
  long long start_ = 0;
  int copy_ = -1;  // the temporary file that keeps a stream that cannot be read twice
};

}  // namespace cassette::preview
