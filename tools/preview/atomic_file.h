// A file that appears under its name only when it is complete: it is written to a temporary
// file in the same directory and renamed over the name at commit, so that a failed or
// interrupted run never leaves a half-written file behind, nor spoils one already there. A
// signal that ends the program removes it too (see interruption.h).
#pragma once

#include <span>
#include <string>

#include "preview/byte_sink.h"

namespace cassette::preview {

class AtomicFile : public ByteSink {
 public:
  // Throws PreviewError when the directory cannot take a new file.
  explicit AtomicFile(std::string path);
  // Removes the temporary file unless it was committed.
  ~AtomicFile() override;
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // False once a write has failed; the failure is reported by check and commit.
  bool write(std::span<const unsigned char> bytes) override;
  // Throws PreviewError if a write has failed.
  void check() const override;
  // Puts the file in place under its name; throws PreviewError if it cannot.
  void commit();

 private:
  [[noreturn]] void fail(int error) const;

  std::string path_;
  std::string temporary_;
  int descriptor_ = -1;
  int write_error_ = 0;
  bool committed_ = false;
};

}  // namespace cassette::preview
