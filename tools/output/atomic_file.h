// A file that appears under its name only when it is complete: it is written to a temporary
// file in the same directory and renamed over the name at commit, so that a failed or
// interrupted run never leaves a half-written file behind, nor spoils one already there. Where
// the file system has them, the temporary file has no name until it is complete (O_TMPFILE), so
// that not even SIGKILL leaves it behind; elsewhere it has a hidden name beside the file, which
// a signal that ends the program removes too (see interruption.h).
#pragma once

#include <span>
#include <string>

#include "output/byte_sink.h"

namespace cassette::output {

// An existing file at path that is not a regular file (a device, a FIFO), opened for writing:
// such a file can only be written in place, never replaced. -1 when path names a regular file
// or nothing, for an AtomicFile. Throws ToolError when it cannot be opened.
int open_in_place(const std::string& path);

// A regular file keeps its permissions; a new one gets the usual ones.
class AtomicFile : public DescriptorSink {
 public:
  // Throws ToolError when the directory cannot take a new file.
  explicit AtomicFile(std::string path);
  // Removes the temporary file unless it was committed.
  ~AtomicFile() override;
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Puts the file in place under its name; throws ToolError if it cannot.
  void commit();

 private:
  // The temporary file under a hidden name: made so, or given one at commit.
  void open_named();
  void name_unnamed();

  std::string path_;
  std::string temporary_;  // empty while the file has no name
  bool committed_ = false;
};

}  // namespace cassette::output
