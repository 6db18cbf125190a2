/*
 * Carries single bytes to and from a drive file through one record-sized buffer. A writer calls
 * put, then finish, then close; a reader must call read_record once before the first take, which
 * loads later records itself. Write failures are returned as a status, read failures are raised.
 */
#include "services/channels/record_file.h"

#include "services/channels/drive_failure.h"
#include "services/runtime/end_request.h"

namespace cassette {

namespace {

constexpr std::uint8_t end_mark = 0x1A;

}  // namespace

RecordFile::~RecordFile() {
  if (open_) {
    static_cast<void>(drives_.close(handle_));
  }
}

DriveStatus RecordFile::close() {
  // Cleared first, so the destructor does not close the handle again after a failed close.
  open_ = false;
  return drives_.close(handle_);
}

DriveStatus RecordFile::put(std::uint8_t byte) {
  // A full buffer waits for the next byte, so finish always has a record left to write.
  if (fill_ == record_size) {
    const DriveStatus status = drives_.write_record(handle_, next_record_, buffer_);
    if (status != DriveStatus::ok) {
      return status;
    }
    ++next_record_;
    fill_ = 0;
  }
  buffer_[fill_++] = byte;
  return DriveStatus::ok;
}

DriveStatus RecordFile::finish() {
  if (!end_mark_put_) {
    const DriveStatus status = put(end_mark);
    if (status != DriveStatus::ok) {
      return status;
    }
    end_mark_put_ = true;
  }
  return drives_.write_record(handle_, next_record_, buffer_);
}

void RecordFile::read_record() {
  stop_if_end_requested(end_requests_);
  // Needed because a short record counts as full: old bytes would otherwise be taken as data.
  buffer_.fill(0);
  const ReadResult result = drives_.read_record(handle_, next_record_, buffer_);
  if (result.status != DriveStatus::ok) {
    raise_drive_failure(result.status);
  }
  ++next_record_;
  // A short last record is read whole, its missing bytes zero.
  fill_ = result.length > 0 ? record_size : 0;
  taken_ = 0;
}

std::optional<std::uint8_t> RecordFile::take() {
  if (end_taken_ || fill_ == 0) {
    return std::nullopt;
  }
  if (taken_ == fill_) {
    read_record();
    if (fill_ == 0) {
      return std::nullopt;
    }
  }
  const std::uint8_t byte = buffer_[taken_++];
  if (byte == end_mark) {
    // Nothing behind the first end mark is data.
    end_taken_ = true;
    return std::nullopt;
  }
  return byte;
}

}  // namespace cassette
