#include "platform/linux/linux_drives.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/linux/open_beneath.h"

namespace cassette {

namespace {

// Takes the file's lock without waiting for it: EWOULDBLOCK when another run
// holds it. A lock held by an open file description goes with it, so no
// crash can leave one behind.
bool lock(int descriptor, int kind) {
  return ::flock(descriptor, kind | LOCK_NB) == 0;
}

// Whether `name` in `directory` still names the file open as `descriptor`.
bool still_named(int directory, const char* name, int descriptor) {
  struct stat held {};
  struct stat named {};
  return ::fstat(descriptor, &held) == 0 &&
         ::fstatat(directory, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// Removes the name under the lock of the file open as `descriptor`, so that
// a file that another run is writing or reading stays. None when the name no
// longer names that file: it was replaced meanwhile.
std::optional<DriveStatus> remove_locked(int directory, const char* name, int descriptor) {
  if (!lock(descriptor, LOCK_EX)) {
    return drive_failure(errno, DriveOperation::remove);
  }
  if (!still_named(directory, name, descriptor)) {
    return std::nullopt;
  }
  return ::unlinkat(directory, name, 0) == 0 ? DriveStatus::ok
                                             : drive_failure(errno, DriveOperation::remove);
}

}  // namespace

LinuxDrives::DriveDirectories LinuxDrives::directories_from_environment() {
  DriveDirectories directories;
  for (std::size_t drive = 0; drive < directories.size(); ++drive) {
    const std::string name =
        "CASSETTE_LABEL_DRIVE_" + std::string(1, static_cast<char>('A' + drive));
    if (const char* value = std::getenv(name.c_str())) {
      directories[drive] = value;
    }
  }
  return directories;
}

DriveStatus LinuxDrives::remove(const FileIdentity& file) {
  const FilePlace place = this->place(file);
  if (const auto obstacle = place.obstacle(DriveOperation::remove)) {
    return *obstacle;
  }
  // The file itself, not what a link names: a link is removed as it is.
  for (;;) {
    const int descriptor =
        ::openat(place.directory(), place.name(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
      return ::unlinkat(place.directory(), place.name(), 0) == 0
                 ? DriveStatus::ok
                 : drive_failure(errno, DriveOperation::remove);
    }
    const std::optional<DriveStatus> removed =
        remove_locked(place.directory(), place.name(), descriptor);
    ::close(descriptor);
    if (removed) {
      return *removed;
    }
  }
}

OpenResult LinuxDrives::create(const FileIdentity& file) {
  const FilePlace place = this->place(file);
  if (const auto obstacle = place.obstacle(DriveOperation::create)) {
    return {*obstacle};
  }
  // O_EXCL neither follows a link nor takes a file that another run has just
  // made; the lock is held until the file is closed.
  const int descriptor =
      ::openat(place.directory(), place.name(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (descriptor < 0) {
    // A plain file there after the removal is another run's, made just now.
    const int error = errno;
    struct stat existing {};
    const bool made_elsewhere =
        error == EEXIST &&
        ::fstatat(place.directory(), place.name(), &existing, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(existing.st_mode);
    return {made_elsewhere ? DriveStatus::in_use : drive_failure(error, DriveOperation::create)};
  }
  if (before_locking_a_new_file_) {
    before_locking_a_new_file_();
  }
  // Between the making and the lock another run may have taken the new file
  // for an old one and removed it, to make its own: that run wins, as it
  // would had it come first, and this one finds the file in use.
  if (!lock(descriptor, LOCK_EX) || !still_named(place.directory(), place.name(), descriptor)) {
    ::close(descriptor);
    return {DriveStatus::in_use};
  }
  return {DriveStatus::ok, descriptor};
}

OpenResult LinuxDrives::open(const FileIdentity& file) {
  const FilePlace place = this->place(file);
  if (const auto obstacle = place.obstacle(DriveOperation::open)) {
    return {*obstacle};
  }
  // Not blocking on a pipe; anything but a plain file is no label file.
  const int descriptor = open_beneath(place.directory(), place.name(), O_RDONLY | O_NONBLOCK);
  if (descriptor < 0) {
    return {drive_failure(errno, DriveOperation::open)};
  }
  struct stat status {};
  if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(descriptor);
    return {DriveStatus::not_found};
  }
  // Shared with other readers, for as long as the file is open.
  if (!lock(descriptor, LOCK_SH)) {
    ::close(descriptor);
    return {DriveStatus::in_use};
  }
  return {DriveStatus::ok, descriptor};
}

ReadResult LinuxDrives::read_record(FileHandle handle, std::uint32_t number, Record& record) {
  return read_record_at(handle, number, record);
}

DriveStatus LinuxDrives::write_record(FileHandle handle, std::uint32_t number,
                                      const Record& record) {
  return write_record_at(handle, number, record);
}

DriveStatus LinuxDrives::close(FileHandle handle) {
  // After EINTR the descriptor is closed all the same.
  if (::close(handle) != 0 && errno != EINTR) {
    return drive_failure(errno, DriveOperation::close);
  }
  return DriveStatus::ok;
}

}  // namespace cassette
