#include "output/atomic_file.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "output/interruption.h"
#include "output/tool_error.h"

namespace cassette::output {
namespace {

// A hidden name beside the file, for mkstemp to complete.
std::string temporary_name_for(const std::string& path) {
  const std::size_t name = path.rfind('/') + 1;  // 0 when there is no directory part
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
    : DescriptorSink(-1, "'" + path + "'"),
      path_(std::move(path)),
      temporary_(temporary_name_for(path_)) {
  std::vector<char> name(temporary_.begin(), temporary_.end());
  name.push_back('\0');
  // No signal comes between the file's making and its being known to the handler.
  sigset_t every_signal;
  sigset_t before;
  sigfillset(&every_signal);
  sigprocmask(SIG_BLOCK, &every_signal, &before);
  descriptor_ = mkstemp(name.data());
  const int error = errno;
  if (descriptor_ >= 0) {
    temporary_ = name.data();
    remove_on_interruption(temporary_.c_str());
  }
  sigprocmask(SIG_SETMASK, &before, nullptr);
  if (descriptor_ < 0) {
    fail(error);
  }
  // mkstemp makes the file private.
  fchmod(descriptor_, permissions_for(path_));
}

AtomicFile::~AtomicFile() {
  if (descriptor_ >= 0) {
    close(descriptor_);
  }
  if (!committed_) {
    unlink(temporary_.c_str());
  }
  keep_on_interruption();
}

void AtomicFile::commit() {
  check();
  if (fsync(descriptor_) != 0) {
    fail(errno);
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
