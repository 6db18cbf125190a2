/*
 * Holds a file descriptor opened so that a FIFO or a device is recognised before anything waits on
 * it. The constructor opens and sorts the file; bytes_at then reads at an offset without moving
 * the descriptor's position, while stream() reads on from that position in blocks. The first call
 * of stream() makes the reads waiting ones and may replace the descriptor. The object closes its
 * own descriptor, and the caller closes one from duplicate(), which shares its position.
 */
#include "tracks/source_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <system_error>

namespace cassette::tracks {

namespace {

std::string error_text(int error) {
  std::string text = std::generic_category().message(error);
  if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') {
    text[0] = static_cast<char>(text[0] - 'A' + 'a');
  }
  return text;
}

// Reads of a descriptor, in blocks, for a std::istream.
class DescriptorBuffer : public std::streambuf {
 public:
  explicit DescriptorBuffer(int descriptor) : descriptor_(descriptor) {}

 private:
  // Called when the block is used up. A short read from a pipe is handed on at once, and an error
  // ends the stream just as the end of the data does.
  int_type underflow() override {
    ssize_t got = 0;
    do {
      got = ::read(descriptor_, block_.data(), block_.size());
    } while (got < 0 && errno == EINTR);
    if (got <= 0) {
      return traits_type::eof();
    }
    setg(block_.data(), block_.data(), block_.data() + got);
    // to_int_type keeps a byte 0xFF apart from the end-of-file value.
    return traits_type::to_int_type(block_[0]);
  }

  int descriptor_;
  std::array<char, 65536> block_{};
};

}  // namespace

SourceFile::SourceFile(const std::filesystem::path& path) {
  // Without O_NONBLOCK, opening a FIFO would wait until some program opens it for writing.
  descriptor_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor_ < 0) {
    error_ = error_text(errno);
    return;
  }
  struct stat status {};
  if (::fstat(descriptor_, &status) != 0) {
    // errno is read before close, which may change it.
    error_ = error_text(errno);
    ::close(descriptor_);
    // Makes is_open() false and keeps the destructor from closing the number a second time.
    descriptor_ = -1;
    return;
  }
  type_ = S_ISREG(status.st_mode)   ? Type::regular
          : S_ISDIR(status.st_mode) ? Type::directory
                                    : Type::other;
}

SourceFile::~SourceFile() {
  if (descriptor_ >= 0) {
    ::close(descriptor_);
  }
}

std::string SourceFile::bytes_at(std::uint64_t offset, std::size_t size) const {
  std::string bytes(size, '\0');
  std::size_t got = 0;
  // One pread may give less than asked, so the rest is asked for from where it stopped. The end of
  // the file or an error leaves the bytes got so far.
  while (got < size) {
    const ssize_t part =
        ::pread(descriptor_, bytes.data() + got, size - got, static_cast<off_t>(offset + got));
    if (part < 0 && errno == EINTR) {
      continue;
    }
    if (part <= 0) {
      break;
    }
    got += static_cast<std::size_t>(part);
  }
  bytes.resize(got);
  return bytes;
}

std::istream& SourceFile::stream() {
  if (!stream_) {
    // A FIFO opened again without O_NONBLOCK waits for its writer, as a
    // list read from a pipe should; its reads wait for their bytes.
    const std::string again = "/proc/self/fd/" + std::to_string(descriptor_);
    const int waiting = type_ == Type::other ? ::open(again.c_str(), O_RDONLY | O_CLOEXEC) : -1;
    // The old descriptor is closed only once the new one is open, so a writer is not left without
    // a reader in between. If the second open fails, the old one is kept and its flag cleared.
    if (waiting >= 0) {
      ::close(descriptor_);
      descriptor_ = waiting;
    }
    ::fcntl(descriptor_, F_SETFL, ::fcntl(descriptor_, F_GETFL) & ~O_NONBLOCK);
    // The buffer copies the number, so it is made after `descriptor_` has its final value.
    buffer_ = std::make_unique<DescriptorBuffer>(descriptor_);
    stream_ = std::make_unique<std::istream>(buffer_.get());
  }
  return *stream_;
}

int SourceFile::duplicate() const {
  return ::fcntl(descriptor_, F_DUPFD_CLOEXEC, 0);
}

}  // namespace cassette::tracks
