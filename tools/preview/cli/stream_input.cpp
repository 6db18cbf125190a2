/*
 * Feeds a stream to a callback in blocks and, when asked, makes it possible to read it again. A
 * regular file is simply sought back to where reading began. Anything else, such as a pipe, is
 * copied to an anonymous file during the first read, and rewind then puts that copy in the
 * stream's place. The order is therefore one read, then rewind, then the next read.
 */
#include "preview/cli/stream_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "output/anonymous_file.h"
#include "output/byte_sink.h"
#include "output/tool_error.h"

namespace cassette::preview {
namespace {

constexpr std::size_t block_size = 65536;

}  // namespace

StreamInput::StreamInput(const std::string& path, bool rereadable)
    : source_(path.empty() ? "standard input" : "'" + path + "'") {
  descriptor_ = path.empty() ? STDIN_FILENO : open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor_ < 0) {
    fail("read", errno);
  }
  owned_ = !path.empty();
  struct stat status {};
  if (fstat(descriptor_, &status) != 0) {
    fail("read", errno);
  }
  if (S_ISDIR(status.st_mode)) {
    fail("read", EISDIR);
  }
  if (!rereadable) {
    return;
  }
  // Standard input redirected from a file may already stand past its beginning, so the current
  // offset is remembered instead of assuming 0. The value -1 stands for a stream that needs a
  // copy.
  start_ = S_ISREG(status.st_mode) ? lseek(descriptor_, 0, SEEK_CUR) : -1;
  if (start_ < 0) {
    copy_ = output::open_anonymous_file();
    if (copy_ < 0) {
      fail("keep", errno);
    }
  }
}

StreamInput::~StreamInput() {
  if (owned_) {
    close(descriptor_);
  }
  if (copy_ >= 0) {
    close(copy_);
  }
}

void StreamInput::read(const std::function<bool(std::span<const std::uint8_t>)>& take) {
  std::array<std::uint8_t, block_size> block;
  // True only during the first read of a copied stream: rewind clears copy_ and sets start_ to 0,
  // so the second read does not write the copy again.
  const bool keeping = copy_ >= 0 && start_ < 0;
  for (;;) {
    const ssize_t count = ::read(descriptor_, block.data(), block.size());
    if (count == 0) {
      return;
    }
    if (count < 0) {
      if (errno == EINTR) {
        continue;
      }
      fail("read", errno);
    }
    const std::span<const std::uint8_t> bytes(block.data(), static_cast<std::size_t>(count));
    // Kept before take sees it, so the block on which take stops is in the copy too and a second
    // read can reach the same point.
    if (keeping) {
      if (const int error = output::write_all(copy_, bytes); error != 0) {
        fail("keep", error);
      }
    }
    if (!take(bytes)) {
      return;
    }
  }
}

void StreamInput::rewind() {
  if (copy_ >= 0) {
    // From now on the copy is read; the stream itself is done with.
    if (owned_) {
      close(descriptor_);
    }
    // Ownership moves with the descriptor: clearing copy_ keeps the destructor from closing the
    // same file twice.
    descriptor_ = copy_;
    copy_ = -1;
    owned_ = true;
    start_ = 0;
  }
  if (lseek(descriptor_, start_, SEEK_SET) < 0) {
    fail("read", errno);
  }
}

void StreamInput::fail(const std::string& what, int error) const {
  throw output::ToolError("cannot " + what + " " + source_ + ": " + std::strerror(error));
}

}  // namespace cassette::preview
