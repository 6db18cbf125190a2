#pragma once

#include <cstdint>
#include <optional>

#include "host/drives.h"
#include "host/end_requests.h"
#include "services/channels/byte_source.h"

namespace cassette {

// An open disk file, written or read a byte at a time through one record
// buffer. A record goes to the file only when the buffer is full or at the
// end, and writing one leaves the buffer as it is: positions not yet
// overwritten keep the bytes of the record before. A file not closed by
// close() is closed when it goes, without a word. Reading, however long the
// file, ends the run between two records when the host asks it to end.
class RecordFile : public ByteSource {
 public:
  RecordFile(Drives& drives, FileHandle handle, EndRequests& end_requests)
      : drives_(drives), handle_(handle), end_requests_(end_requests) {}
  ~RecordFile() override;
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  // Writing. A failure leaves the buffer as it was, so that the record can
  // still be written later.
  [[nodiscard]] DriveStatus put(std::uint8_t byte);
  // The end mark, once, and then the whole buffer as the last record.
  [[nodiscard]] DriveStatus finish();

  // Reading; a failure to read raises its error.
  void read_record();
  std::optional<std::uint8_t> take() override;
  void give_back() override { --taken_; }
  bool line_feed_may_follow() const override { return true; }

  [[nodiscard]] DriveStatus close();

 private:
  Drives& drives_;
  FileHandle handle_;
  EndRequests& end_requests_;
  Record buffer_{};
  int fill_ = 0;
  int taken_ = 0;
  std::uint32_t next_record_ = 0;
  bool open_ = true;
  bool end_mark_put_ = false;
  bool end_taken_ = false;
};

}  // namespace cassette
