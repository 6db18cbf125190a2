#include "platform/linux/open_beneath.h"

#include <fcntl.h>
#include <limits.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <vector>

namespace cassette {

namespace {

// As many links on one path as the kernel follows.
constexpr int most_links = 40;

int failed_with(int error) {
  errno = error;
  return -1;
}

// The descriptors of the folders walked into, each closed when left.
class WalkedFolders {
 public:
  explicit WalkedFolders(int top) : top_(top) {}
  ~WalkedFolders() {
    for (const int folder : folders_) {
      ::close(folder);
    }
  }
  WalkedFolders(const WalkedFolders&) = delete;
  WalkedFolders& operator=(const WalkedFolders&) = delete;

  int current() const { return folders_.empty() ? top_ : folders_.back(); }
  void enter(int folder) { folders_.push_back(folder); }
  // False at the top: ".." there would lead out.
  bool leave() {
    if (folders_.empty()) {
      return false;
    }
    ::close(folders_.back());
    folders_.pop_back();
    return true;
  }

 private:
  int top_;
  std::vector<int> folders_;
};

// The target of the link `name` in `folder` ("" for the link open as
// `folder` itself), put in front of what is left of the path; false, with
// errno set, when it cannot be read or is one link too many.
bool follow(int folder, const char* name, std::string& rest, int& links) {
  if (++links > most_links) {
    errno = ELOOP;
    return false;
  }
  std::array<char, PATH_MAX> target{};
  const ssize_t length = ::readlinkat(folder, name, target.data(), target.size());
  if (length < 0) {
    return false;
  }
  if (length == 0 || static_cast<std::size_t>(length) == target.size()) {
    errno = length == 0 ? ENOENT : ENAMETOOLONG;
    return false;
  }
  rest = std::string(target.data(), static_cast<std::size_t>(length)) +
         (rest.empty() ? "" : "/" + rest);
  return true;
}

int open_by_steps(int directory, std::string rest, int flags) {
  WalkedFolders walked(directory);
  int links = 0;
  for (;;) {
    if (rest.starts_with('/')) {
      return failed_with(EXDEV);  // an absolute link
    }
    const std::size_t slash = rest.find('/');
    const std::string name = rest.substr(0, slash);
    rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
    while (rest.starts_with('/')) {
      rest.erase(0, 1);
    }
    const bool last = rest.empty();
    if (name == "..") {
      if (!walked.leave()) {
        return failed_with(EXDEV);
      }
    }
    if (name.empty() || name == "." || name == "..") {
      if (last) {
        return ::openat(walked.current(), ".", flags | O_CLOEXEC);
      }
      continue;
    }
    if (last) {
      const int opened = ::openat(walked.current(), name.c_str(), flags | O_CLOEXEC | O_NOFOLLOW);
      if (opened >= 0 || errno != ELOOP) {
        return opened;
      }
      if (!follow(walked.current(), name.c_str(), rest, links)) {
        return -1;
      }
      continue;
    }
    const int step = ::openat(walked.current(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    struct stat status {};
    if (step < 0 || ::fstat(step, &status) != 0) {
      const int error = errno;
      if (step >= 0) {
        ::close(step);
      }
      return failed_with(error);
    }
    if (S_ISDIR(status.st_mode)) {
      walked.enter(step);
      continue;
    }
    errno = ENOTDIR;
    const bool followed = S_ISLNK(status.st_mode) && follow(step, "", rest, links);
    const int error = errno;
    ::close(step);
    if (!followed) {
      return failed_with(error);
    }
  }
}

}  // namespace

int open_beneath(int directory, std::string path, int flags) {
  open_how how{};
  how.flags = static_cast<std::uint64_t>(flags | O_CLOEXEC);
  how.resolve = RESOLVE_BENEATH;
  const long opened = ::syscall(SYS_openat2, directory, path.c_str(), &how, sizeof how);
  if (opened >= 0 || errno != ENOSYS) {
    return static_cast<int>(opened);
  }
  return open_by_steps(directory, std::move(path), flags);
}

}  // namespace cassette
