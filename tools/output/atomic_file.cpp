#include "output/atomic_file.h"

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

}  // namespace

AtomicFile::AtomicFile(std::string path)
    : DescriptorSink(-1, "'" + path + "'"),
      path_(std::move(path)),
      temporary_(temporary_name_for(path_)) {
  std::vector<char> name(temporary_.begin(), temporary_.end());
  name.push_back('\0');
  descriptor_ = mkstemp(name.data());
  if (descriptor_ < 0) {
    fail(errno);
  }
  temporary_ = name.data();
  remove_on_interruption(temporary_.c_str());
  // mkstemp makes the file private; the finished file gets the usual permissions.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(descriptor_, 0666 & ~mask);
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
  keep_on_interruption();  // from here on the name is the finished file's
  if (rename(temporary_.c_str(), path_.c_str()) != 0) {
    const int error = errno;
    remove_on_interruption(temporary_.c_str());
    fail(error);
  }
  committed_ = true;
}

}  // namespace cassette::output
