#include "platform/linux/staged_drives.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>

namespace cassette {

namespace {

// Hidden names tried for one file before the directory counts as full.
constexpr int most_attempts = 100;

// The error of O_TMPFILE where the kernel or the file system makes no file
// without a name.
bool makes_no_unnamed_files(int error) {
  return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

std::string hidden_name(const std::string& name, int attempt) {
  return "." + name + "." + std::to_string(::getpid()) +
         (attempt == 0 ? "" : "." + std::to_string(attempt));
}

NameHolder holder_of(const struct stat& status) {
  return S_ISREG(status.st_mode) || S_ISLNK(status.st_mode) ? NameHolder::file
                                                            : NameHolder::not_a_file;
}

// Whether another run has the file at the name open, under its lock: such a
// file stays, as the program's own removal leaves it.
bool in_use(int directory, const char* name) {
  const int held = ::openat(directory, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (held < 0) {
    return false;
  }
  const bool busy = ::flock(held, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(held);
  return busy;
}

// Renames `from` to `to` unless `to` exists (EEXIST then), on file systems
// without RENAME_NOREPLACE too.
int rename_unless_taken(int directory, const char* from, const char* to) {
  if (::renameat2(directory, from, directory, to, RENAME_NOREPLACE) == 0) {
    return 0;
  }
  if (errno != EINVAL) {
    return -1;
  }
  if (::linkat(directory, from, directory, to, 0) != 0) {
    return -1;
  }
  ::unlinkat(directory, from, 0);
  return 0;
}

}  // namespace

DriveStatus StagedDrives::remove(const FileIdentity& file) {
  if (const auto earlier = std::ranges::find(staged_, file, &Staged::file);
      earlier != staged_.end()) {
    drop(*earlier);
    staged_.erase(earlier);
  }
  return DriveStatus::ok;
}

OpenResult StagedDrives::create(const FileIdentity& file) {
  const FilePlace place = drives_.place(file);
  if (const auto obstacle = place.obstacle(DriveOperation::create)) {
    return {*obstacle};
  }
  Staged staged;
  staged.file = file;
  staged.name = place.name();
  staged.directory =
      place.directory() == AT_FDCWD ? AT_FDCWD : ::fcntl(place.directory(), F_DUPFD_CLOEXEC, 0);
  if (staged.directory == -1) {
    return {drive_failure(errno, DriveOperation::create)};
  }
  staged.descriptor = ::openat(staged.directory, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  for (int attempt = 0; staged.descriptor < 0 && attempt < most_attempts &&
                        (attempt == 0 ? makes_no_unnamed_files(errno) : errno == EEXIST);
       ++attempt) {
    const std::string hidden = hidden_name(staged.name, attempt);
    staged.descriptor =
        ::openat(staged.directory, hidden.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (staged.descriptor >= 0) {
      staged.hidden = hidden;
    }
  }
  if (staged.descriptor < 0) {
    const int error = errno;
    drop(staged);
    return {drive_failure(error, DriveOperation::create)};
  }
  staged_.push_back(staged);
  return {DriveStatus::ok, staged.descriptor};
}

DriveStatus StagedDrives::close(FileHandle handle) {
  if (std::ranges::find(staged_, handle, &Staged::descriptor) != staged_.end()) {
    return DriveStatus::ok;
  }
  return drives_.close(handle);
}

FileStaging::Look StagedDrives::look_at(const FileIdentity& file) {
  const FilePlace place = drives_.place(file);
  if (const auto obstacle = place.obstacle(DriveOperation::open)) {
    return {*obstacle};
  }
  struct stat status {};
  if (::fstatat(place.directory(), place.name(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
    return errno == ENOENT ? Look{} : Look{drive_failure(errno, DriveOperation::open)};
  }
  return {DriveStatus::ok, holder_of(status)};
}

FileStaging::Commit StagedDrives::commit(bool replace) {
  Commit result;
  // Every file is complete and has a name beside its own before any is put
  // in place.
  for (Staged& staged : staged_) {
    if (::fsync(staged.descriptor) != 0 || (staged.hidden.empty() && !name_hidden(staged))) {
      result = {drive_failure(errno, DriveOperation::close), NameHolder::nothing, staged.file};
      break;
    }
  }
  for (auto staged = staged_.begin(); result.done() && staged != staged_.end(); ++staged) {
    result = place(*staged, replace);
  }
  if (!result.done()) {
    for (auto staged = staged_.rbegin(); staged != staged_.rend(); ++staged) {
      take_back(*staged);
    }
  }
  // What is left under the hidden names: the files replaced, or after a
  // failure the staged ones.
  discard();
  return result;
}

void StagedDrives::discard() {
  for (Staged& staged : staged_) {
    drop(staged);
  }
  staged_.clear();
}

bool StagedDrives::name_hidden(Staged& staged) {
  const std::string unnamed = "/proc/self/fd/" + std::to_string(staged.descriptor);
  for (int attempt = 0; attempt < most_attempts; ++attempt) {
    const std::string hidden = hidden_name(staged.name, attempt);
    int linked =
        ::linkat(AT_FDCWD, unnamed.c_str(), staged.directory, hidden.c_str(), AT_SYMLINK_FOLLOW);
    if (linked != 0 && errno == ENOENT) {
      // No /proc: the kernel links a descriptor of its own for a privileged caller.
      linked = ::linkat(staged.descriptor, "", staged.directory, hidden.c_str(), AT_EMPTY_PATH);
    }
    if (linked == 0) {
      staged.hidden = hidden;
      return true;
    }
    if (errno != EEXIST) {
      return false;
    }
  }
  return false;
}

FileStaging::Commit StagedDrives::place(Staged& staged, bool replace) {
  const char* name = staged.name.c_str();
  const char* hidden = staged.hidden.c_str();
  struct stat standing {};
  const bool taken = ::fstatat(staged.directory, name, &standing, AT_SYMLINK_NOFOLLOW) == 0;
  if (taken && (holder_of(standing) == NameHolder::not_a_file || !replace)) {
    return {DriveStatus::ok, holder_of(standing), staged.file};
  }
  if (taken && in_use(staged.directory, name)) {
    return {DriveStatus::in_use, NameHolder::nothing, staged.file};
  }
  int placed = -1;
  if (!taken) {
    placed = rename_unless_taken(staged.directory, hidden, name);
    if (placed != 0 && errno == EEXIST) {
      return {DriveStatus::ok, NameHolder::file, staged.file};
    }
  } else {
    // Swapped, so that the file replaced can be put back after a later
    // failure; a file system that cannot swap replaces it for good.
    placed = ::renameat2(staged.directory, hidden, staged.directory, name, RENAME_EXCHANGE);
    staged.swapped = placed == 0;
    if (placed != 0 && errno == EINVAL) {
      placed = ::renameat(staged.directory, hidden, staged.directory, name);
    }
  }
  if (placed != 0) {
    return {drive_failure(errno, DriveOperation::create), NameHolder::nothing, staged.file};
  }
  if (!staged.swapped) {
    staged.hidden.clear();
  }
  staged.placed = true;
  return {};
}

void StagedDrives::take_back(Staged& staged) {
  if (!staged.placed) {
    return;
  }
  if (staged.swapped) {
    ::renameat2(staged.directory, staged.hidden.c_str(), staged.directory, staged.name.c_str(),
                RENAME_EXCHANGE);
  } else {
    // Only while the name still holds this file.
    struct stat own {};
    struct stat named {};
    if (::fstat(staged.descriptor, &own) == 0 &&
        ::fstatat(staged.directory, staged.name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        own.st_dev == named.st_dev && own.st_ino == named.st_ino) {
      ::unlinkat(staged.directory, staged.name.c_str(), 0);
    }
  }
  staged.placed = false;
  staged.swapped = false;
}

void StagedDrives::drop(Staged& staged) {
  if (!staged.hidden.empty()) {
    ::unlinkat(staged.directory, staged.hidden.c_str(), 0);
  }
  if (staged.descriptor >= 0) {
    ::close(staged.descriptor);
  }
  if (staged.directory >= 0) {
    ::close(staged.directory);
  }
  staged.hidden.clear();
  staged.descriptor = -1;
  staged.directory = -1;
}

}  // namespace cassette
