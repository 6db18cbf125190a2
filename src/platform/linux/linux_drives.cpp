#include "platform/linux/linux_drives.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/codec/pc_charset.h"
#include "platform/linux/open_beneath.h"

namespace cassette {

namespace {

// The status of a failed step from the host's error number.
DriveStatus failure(int error, DriveOperation step) {
  const bool changes = step == DriveOperation::remove || step == DriveOperation::create ||
                       step == DriveOperation::write;
  switch (error) {
    case EWOULDBLOCK:
      return DriveStatus::in_use;
    case ENOENT:
    case EISDIR:
    case EXDEV:  // a link that leads out of the drive's directory
      if (step == DriveOperation::remove || step == DriveOperation::open) {
        return DriveStatus::not_found;
      }
      break;
    case EROFS:
    case EACCES:
    case EPERM:
      if (changes) {
        return DriveStatus::write_protected;
      }
      break;
    case EMFILE:
    case ENFILE:
      return DriveStatus::too_many_files;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      if (step == DriveOperation::write || step == DriveOperation::close) {
        return DriveStatus::disk_full;
      }
      break;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
      return DriveStatus::not_ready;
    default:
      break;
  }
  switch (step) {
    case DriveOperation::create:
      return DriveStatus::too_many_files;
    case DriveOperation::write:
    case DriveOperation::close:
      return DriveStatus::io_error;
    default:
      return DriveStatus::media_error;
  }
}

// Where a file lives for the length of one step: its drive's directory,
// held open, and its name there.
class FilePlace {
 public:
  FilePlace(const LinuxDrives::DriveDirectories& directories,
            const std::optional<std::string>& current, const FileIdentity& file)
      : name_(pc_to_utf8(stored_file_name(file))) {
    const auto& path =
        file.drive == 0 ? current : directories.at(static_cast<std::size_t>(file.drive - 1));
    if (file.drive == 0 && !current) {
      directory_ = AT_FDCWD;
    } else if (path) {
      directory_ = ::open(path->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      directory_error_ = errno;
    }
  }
  ~FilePlace() {
    if (directory_ >= 0) {
      ::close(directory_);
    }
  }
  FilePlace(const FilePlace&) = delete;
  FilePlace& operator=(const FilePlace&) = delete;

  // Why the step cannot begin, if it cannot: no directory, or a name that
  // cannot be a file in it.
  std::optional<DriveStatus> obstacle(DriveOperation step) const {
    if (directory_ == -1) {
      const bool out_of_descriptors = directory_error_ == EMFILE || directory_error_ == ENFILE;
      return out_of_descriptors ? DriveStatus::too_many_files : DriveStatus::not_ready;
    }
    if (name_.empty() || name_.find('/') != std::string::npos) {
      return step == DriveOperation::create ? DriveStatus::too_many_files : DriveStatus::not_found;
    }
    return std::nullopt;
  }
  int directory() const { return directory_; }
  const char* name() const { return name_.c_str(); }

 private:
  std::string name_;
  int directory_ = -1;
  int directory_error_ = 0;
};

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
    return failure(errno, DriveOperation::remove);
  }
  if (!still_named(directory, name, descriptor)) {
    return std::nullopt;
  }
  return ::unlinkat(directory, name, 0) == 0 ? DriveStatus::ok
                                             : failure(errno, DriveOperation::remove);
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
  const FilePlace place(directories_, current_, file);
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
                 : failure(errno, DriveOperation::remove);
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
  const FilePlace place(directories_, current_, file);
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
    return {made_elsewhere ? DriveStatus::in_use : failure(error, DriveOperation::create)};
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
  const FilePlace place(directories_, current_, file);
  if (const auto obstacle = place.obstacle(DriveOperation::open)) {
    return {*obstacle};
  }
  // Not blocking on a pipe; anything but a plain file is no label file.
  const int descriptor = open_beneath(place.directory(), place.name(), O_RDONLY | O_NONBLOCK);
  if (descriptor < 0) {
    return {failure(errno, DriveOperation::open)};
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
  const off_t start = static_cast<off_t>(number) * record_size;
  std::size_t length = 0;
  while (length < record.size()) {
    const ssize_t got = ::pread(handle, record.data() + length, record.size() - length,
                                start + static_cast<off_t>(length));
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      return {failure(errno, DriveOperation::read)};
    }
    if (got == 0) {
      break;
    }
    length += static_cast<std::size_t>(got);
  }
  return {DriveStatus::ok, static_cast<int>(length)};
}

DriveStatus LinuxDrives::write_record(FileHandle handle, std::uint32_t number,
                                      const Record& record) {
  const off_t start = static_cast<off_t>(number) * record_size;
  std::size_t written = 0;
  while (written < record.size()) {
    const ssize_t put = ::pwrite(handle, record.data() + written, record.size() - written,
                                 start + static_cast<off_t>(written));
    if (put < 0 && errno == EINTR) {
      continue;
    }
    if (put <= 0) {
      const int error = put < 0 ? errno : ENOSPC;
      // Only whole records stay in the file; a truncation that fails too leaves the
      // write's own failure to report.
      [[maybe_unused]] const int truncated = ::ftruncate(handle, start);
      return failure(error, DriveOperation::write);
    }
    written += static_cast<std::size_t>(put);
  }
  return DriveStatus::ok;
}

DriveStatus LinuxDrives::close(FileHandle handle) {
  // After EINTR the descriptor is closed all the same.
  if (::close(handle) != 0 && errno != EINTR) {
    return failure(errno, DriveOperation::close);
  }
  return DriveStatus::ok;
}

}  // namespace cassette
