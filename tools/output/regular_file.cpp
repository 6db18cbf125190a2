/*
 * Opens a path without blocking, judges the opened descriptor by type and size, and reads it when
 * it is a regular file within the caller's bound; why_not_read later turns the recorded outcome
 * into words.
 */
#include "output/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace cassette::output {
namespace {

// The rest of the file, but no more than size bytes, should it grow meanwhile.
std::string read_at_most(int descriptor, std::size_t size) {
  std::string text(size, '\0');
  std::size_t got = 0;
  while (got < size) {
    const ssize_t count = ::read(descriptor, text.data() + got, size - got);
    if (count < 0 && errno == EINTR) {
      continue;
    }
    if (count <= 0) {
      break;
    }
    got += static_cast<std::size_t>(count);
  }
  // Cuts off the zero bytes left over when the file ended before size, as when it shrank after it
  // was measured.
  text.resize(got);
  return text;
}

}  // namespace

RegularFileText read_regular_file(const std::string& path, std::size_t max_bytes) {
  RegularFileText file;
  // O_NONBLOCK lets the open of a FIFO with no writer return at once. The checks below use the
  // descriptor, not the path, so the file examined is the one read even if the name changes hands.
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (descriptor < 0) {
    file.error = errno;
    return file;
  }
  struct stat status {};
  // A failure here keeps the default outcome, cannot_open; errno is saved before close can change
  // it.
  if (::fstat(descriptor, &status) != 0) {
    file.error = errno;
  } else if (!S_ISREG(status.st_mode)) {
    file.outcome = RegularFileText::Outcome::not_regular;
  } else if (static_cast<std::size_t>(status.st_size) > max_bytes) {
    file.outcome = RegularFileText::Outcome::too_large;
  } else {
    file.outcome = RegularFileText::Outcome::read;
    file.text = read_at_most(descriptor, static_cast<std::size_t>(status.st_size));
  }
  ::close(descriptor);
  return file;
}

std::string why_not_read(const RegularFileText& file, std::size_t max_bytes) {
  switch (file.outcome) {
    case RegularFileText::Outcome::read:
      return {};
    case RegularFileText::Outcome::not_regular:
      return "it is not a regular file";
    case RegularFileText::Outcome::too_large:
      // The shift divides by 1048576, so 4194304 gives "4 MiB".
      return "it is larger than " + std::to_string(max_bytes >> 20) + " MiB";
    case RegularFileText::Outcome::cannot_open:
      break;
  }
  return std::strerror(file.error);
}

}  // namespace cassette::output
