/*
 * Collects the stream in memory, up to 64 KiB a read, until a read returns nothing, and turns a
 * failed open or read into a PreviewError with the system's text for the error.
 */
#include "preview/stream_input.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "preview/preview_error.h"

namespace cassette::preview {

std::vector<std::uint8_t> read_stream(const std::string& path) {
  const int descriptor = path.empty() ? STDIN_FILENO : open(path.c_str(), O_RDONLY);
  const auto fail = [&path](int error) {
    throw PreviewError("cannot read " + (path.empty() ? "standard input" : "'" + path + "'") +
                       ": " + std::strerror(error));
  };
  if (descriptor < 0) {
    fail(errno);
  }
  std::vector<std::uint8_t> stream;
  std::array<std::uint8_t, 65536> block;
  for (;;) {
    const ssize_t count = read(descriptor, block.data(), block.size());
    if (count == 0) {
      break;
    }
    if (count < 0) {
      // A signal came before any data did, so the read is tried again.
      if (errno == EINTR) {
        continue;
      }
      // Kept before the close, which may overwrite errno.
      const int error = errno;
      if (!path.empty()) {
        close(descriptor);
      }
      fail(error);
    }
    stream.insert(stream.end(), block.begin(), block.begin() + count);
  }
  // Standard input was not opened here and is left open.
  if (!path.empty()) {
    close(descriptor);
  }
  return stream;
}

}  // namespace cassette::preview
