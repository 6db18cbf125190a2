/*
 * Maps host error numbers to drive statuses, resolves a file's drive to an open directory, and
 * reads and writes records at fixed offsets. A FilePlace opens its directory when built and closes
 * it when destroyed, so directory() holds only that long; obstacle() has to be asked before
 * directory() and name() are used. The record functions turn their own failures into statuses
 * through drive_failure().
 */
#include "platform/linux/drive_places.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/codec/pc_charset.h"

namespace cassette {

DriveStatus drive_failure(int error, DriveOperation step) {
  const bool changes = step == DriveOperation::remove || step == DriveOperation::create ||
                       step == DriveOperation::write;
  // Some errors count only for certain steps; the rest leave this switch, and the step alone then
  // decides. EACCES gives write_protected on create but media_error on open.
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

FilePlace::FilePlace(const DriveDirectories& directories, const std::optional<std::string>& current,
                     const FileIdentity& file)
    : name_(pc_to_utf8(stored_file_name(file))) {
  const auto& path =
      file.drive == 0 ? current : directories.at(static_cast<std::size_t>(file.drive - 1));
  // AT_FDCWD is negative but not -1, so the destructor does not close it and obstacle() does not
  // take it for a missing directory. A drive without a path keeps -1 and error 0, which obstacle()
  // reports as not_ready.
  if (file.drive == 0 && !current) {
    directory_ = AT_FDCWD;
  } else if (path) {
    directory_ = ::open(path->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    directory_error_ = errno;
  }
}

FilePlace::~FilePlace() {
  if (directory_ >= 0) {
    ::close(directory_);
  }
}

std::optional<DriveStatus> FilePlace::obstacle(DriveOperation step) const {
  if (directory_ == -1) {
    const bool out_of_descriptors = directory_error_ == EMFILE || directory_error_ == ENFILE;
    return out_of_descriptors ? DriveStatus::too_many_files : DriveStatus::not_ready;
  }
  // A slash would make the name a path into another directory.
  if (name_.empty() || name_.find('/') != std::string::npos) {
    return step == DriveOperation::create ? DriveStatus::too_many_files : DriveStatus::not_found;
  }
  return std::nullopt;
}

ReadResult read_record_at(int descriptor, std::uint32_t number, Record& record) {
  const off_t start = static_cast<off_t>(number) * record_size;
  std::size_t length = 0;
  // pread may give fewer bytes than asked, so the loop resumes at `length` until the record is
  // full or the file ends. A record starting at or past the end gives ok with length 0.
  while (length < record.size()) {
    const ssize_t got = ::pread(descriptor, record.data() + length, record.size() - length,
                                start + static_cast<off_t>(length));
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      return {drive_failure(errno, DriveOperation::read)};
    }
    if (got == 0) {
      break;
    }
    length += static_cast<std::size_t>(got);
  }
  return {DriveStatus::ok, static_cast<int>(length)};
}

DriveStatus write_record_at(int descriptor, std::uint32_t number, const Record& record) {
  const off_t start = static_cast<off_t>(number) * record_size;
  std::size_t written = 0;
  while (written < record.size()) {
    const ssize_t put = ::pwrite(descriptor, record.data() + written, record.size() - written,
                                 start + static_cast<off_t>(written));
    if (put < 0 && errno == EINTR) {
      continue;
    }
    if (put <= 0) {
      // A write that returns 0 sets no errno, so it is taken as ENOSPC and reported as disk_full.
      // The error is saved first because ftruncate may overwrite errno.
      const int error = put < 0 ? errno : ENOSPC;
      // Only whole records stay in the file; a truncation that fails too leaves the
      // write's own failure to report.
      [[maybe_unused]] const int truncated = ::ftruncate(descriptor, start);
      return drive_failure(error, DriveOperation::write);
    }
    written += static_cast<std::size_t>(put);
  }
  return DriveStatus::ok;
}

}  // namespace cassette
