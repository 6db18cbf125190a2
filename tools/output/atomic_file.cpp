#include "output/atomic_file.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "output/interruption.h"
#include "output/tool_error.h"

namespace cassette::output {
namespace {

// How many hidden names are tried for the finished file before it is given up.
constexpr int name_tries = 100;

// The directory part of path, with its slash; "./" when it has none.
std::string directory_of(const std::string& path) {
  const std::size_t name = path.rfind('/') + 1;  // 0 when there is no directory part
  return name == 0 ? "./" : path.substr(0, name);
}

// A hidden name beside the file, for mkstemp to complete.
std::string temporary_name_for(const std::string& path) {
  const std::size_t name = path.rfind('/') + 1;
  return path.substr(0, name) + "." + path.substr(name) + ".XXXXXX";
}

// The permissions the finished file is to have: those of the file it replaces, or for a new one
// the usual ones that the umask leaves.
mode_t permissions_for(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
    return status.st_mode & 07777;
  }
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

std::string descriptor_path(int descriptor) {
  return "/proc/self/fd/" + std::to_string(descriptor);
}

// A file without a name in path's directory, which a killed run cannot leave behind; -1 where
// the file system has none, or where it could not be given a name at the end (no /proc).
int open_unnamed_beside(const std::string& path) {
  const int descriptor = open(directory_of(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (descriptor >= 0 && access(descriptor_path(descriptor).c_str(), F_OK) != 0) {
    close(descriptor);
    return -1;
  }
  return descriptor;
}

// Runs step with every signal held off, so that none comes between a name's making and its being
// known to the handler that removes it.
template <typename Step>
void without_signals(const Step& step) {
  sigset_t every_signal;
  sigset_t before;
  sigfillset(&every_signal);
  sigprocmask(SIG_BLOCK, &every_signal, &before);
  step();
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

}  // namespace

int open_in_place(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0 || S_ISREG(status.st_mode)) {
    return -1;
  }
  const int descriptor = open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (descriptor < 0) {
    throw ToolError("cannot write to '" + path + "': " + std::strerror(errno));
  }
  // What the name pointed to may have changed since: a regular file is never written in place.
  if (fstat(descriptor, &status) != 0 || S_ISREG(status.st_mode)) {
    close(descriptor);
    return -1;
  }
  return descriptor;
}

AtomicFile::AtomicFile(std::string path)
    : DescriptorSink(-1, "'" + path + "'"), path_(std::move(path)) {
  descriptor_ = open_unnamed_beside(path_);
  if (descriptor_ < 0) {
    open_named();
  }
  // mkstemp makes the file private, and the unnamed one is made so.
  fchmod(descriptor_, permissions_for(path_));
}

void AtomicFile::open_named() {
  std::vector<char> name;
  const std::string pattern = temporary_name_for(path_);
  name.assign(pattern.begin(), pattern.end());
  name.push_back('\0');
  int error = 0;
  without_signals([&] {
    descriptor_ = mkstemp(name.data());
    error = errno;
    if (descriptor_ >= 0) {
      temporary_ = name.data();
      remove_on_interruption(temporary_.c_str());
    }
  });
  if (descriptor_ < 0) {
    fail(error);
  }
}

AtomicFile::~AtomicFile() {
  if (descriptor_ >= 0) {
    close(descriptor_);
  }
  if (!committed_ && !temporary_.empty()) {
    unlink(temporary_.c_str());
  }
  keep_on_interruption();
}

void AtomicFile::name_unnamed() {
  // A link cannot replace a file: the finished one gets a hidden name of its own first, and is
  // renamed over path as the named one is.
  std::mt19937 random{std::random_device{}()};
  const std::string pattern = temporary_name_for(path_);
  const std::string source = descriptor_path(descriptor_);
  int error = EEXIST;
  for (int attempt = 0; attempt < name_tries && error == EEXIST; ++attempt) {
    std::string name = pattern.substr(0, pattern.size() - 6) + std::to_string(random());
    without_signals([&] {
      error = linkat(AT_FDCWD, source.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0
                  ? 0
                  : errno;
      if (error == 0) {
        temporary_ = std::move(name);
        remove_on_interruption(temporary_.c_str());
      }
    });
  }
  if (error != 0) {
    fail(error);
  }
}

void AtomicFile::commit() {
  check();
  if (fsync(descriptor_) != 0) {
    fail(errno);
  }
  if (temporary_.empty()) {
    name_unnamed();
  }
  if (close(std::exchange(descriptor_, -1)) != 0) {
    fail(errno);
  }
  if (rename(temporary_.c_str(), path_.c_str()) != 0) {
    fail(errno);
  }
  // Only now: a signal in between finds nothing left to remove under the temporary name.
  keep_on_interruption();
  committed_ = true;
}

}  // namespace cassette::output
