/*
 * Writes bytes to a descriptor and remembers the first failure. Once one has happened, later
 * writes are skipped, so check reports the errno that began the trouble.
 */
#include "output/byte_sink.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "output/tool_error.h"

namespace cassette::output {

int write_all(int descriptor, std::span<const unsigned char> bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno != EINTR) {
        return errno;
      }
      continue;
    }
    // The system may take only part: when 60 of 100 bytes are written, the loop goes on with the
    // other 40.
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  return 0;
}

bool DescriptorSink::write(std::span<const unsigned char> bytes) {
  if (write_error_ == 0) {
    write_error_ = write_all(descriptor_, bytes);
  }
  return write_error_ == 0;
}

void DescriptorSink::check() const {
  if (write_error_ != 0) {
    fail(write_error_);
  }
}

void DescriptorSink::fail(int error) const {
  throw ToolError("cannot write to " + name_ + ": " + std::strerror(error));
}

}  // namespace cassette::output
