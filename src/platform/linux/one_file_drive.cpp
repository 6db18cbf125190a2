/*
 * Opens one file in the constructor and serves every later open and read from that single
 * descriptor, which the destructor closes.
 */
#include "platform/linux/one_file_drive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/linux/drive_places.h"

namespace cassette {

OneFileDrive::OneFileDrive(const std::string& path)
    : descriptor_(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {
  struct stat status {};
  if (descriptor_ < 0 || ::fstat(descriptor_, &status) != 0) {
    problem_ = std::strerror(errno);
  } else if (!S_ISREG(status.st_mode)) {
    // The descriptor stays open here, but the problem makes open() refuse it; the destructor still
    // closes it.
    problem_ = "it is not a file";
  }
}

OneFileDrive::~OneFileDrive() {
  if (descriptor_ >= 0) {
    ::close(descriptor_);
  }
}

// The identity is ignored, and repeated opens return the same handle.
OpenResult OneFileDrive::open(const FileIdentity&) {
  if (problem_) {
    return {DriveStatus::not_found};
  }
  return {DriveStatus::ok, descriptor_};
}

ReadResult OneFileDrive::read_record(FileHandle handle, std::uint32_t number, Record& record) {
  return read_record_at(handle, number, record);
}

}  // namespace cassette
