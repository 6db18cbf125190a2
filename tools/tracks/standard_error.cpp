/*
 * Runs a piece of work while the process's standard error points at a file in memory, then reads
 * that file back and cuts it into lines. The descriptor itself is swapped, which catches the
 * output of C libraries too, but also that of other threads in the meantime.
 */
#include "tracks/standard_error.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <string_view>

namespace cassette::tracks {

namespace {

constexpr std::size_t most_bytes = 16384;

// Standard error sent to a descriptor until the end of the scope.
class Redirection {
 public:
  explicit Redirection(int target) {
    // Sends out what was buffered before, which would otherwise land among the caught messages.
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    ::dup2(target, STDERR_FILENO);
  }
  ~Redirection() {
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  Redirection(const Redirection&) = delete;
  Redirection& operator=(const Redirection&) = delete;

 private:
  int saved_;
};

std::string text_of(int descriptor) {
  std::string text(most_bytes, '\0');
  // Writing has moved the position to the end, so the read names offset 0. /dev/null is open only
  // for writing, so there the read fails and gives no text.
  const ssize_t got = ::pread(descriptor, text.data(), text.size(), 0);
  text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return text;
}

}  // namespace

std::vector<std::string> standard_error_lines(const std::function<void()>& work) {
  int caught = ::memfd_create("cassette-messages", MFD_CLOEXEC);
  if (caught < 0) {
    // Without room for them the messages are lost, but never shown raw.
    caught = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  }
  {
    // The scope must end before text_of, since the destructor's flush may still write to `caught`.
    const Redirection redirection(caught);
    work();
  }
  const std::string text = text_of(caught);
  ::close(caught);
  std::vector<std::string> lines;
  std::string_view rest = text;
  while (!rest.empty()) {
    const auto end = rest.find('\n');
    lines.emplace_back(rest.substr(0, end));
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
  }
  return lines;
}

}  // namespace cassette::tracks
