#pragma once

#include <cstdint>
#include <filesystem>
#include <istream>
#include <memory>
#include <streambuf>
#include <string>

namespace cassette::tracks {

// A file opened for reading without waiting on it: a FIFO or a device opens
// at once and is told from a regular file before anything is read from it.
class SourceFile {
 public:
  enum class Type { regular, directory, other };

  explicit SourceFile(const std::filesystem::path& path);
  ~SourceFile();
  SourceFile(const SourceFile&) = delete;
  SourceFile& operator=(const SourceFile&) = delete;

  // False when the file could not be opened; `error` says why ("no such file
  // or directory").
  bool is_open() const { return descriptor_ >= 0; }
  const std::string& error() const { return error_; }
  Type type() const { return type_; }

  // Up to `size` bytes of a regular file from `offset`, fewer at its end.
  std::string bytes_at(std::uint64_t offset, std::size_t size) const;
  // The bytes from the start (a regular file) or as they come (a pipe), each
  // read waiting for its bytes.
  std::istream& stream();
  // A descriptor of the file of its own, for a reader that closes it.
  int duplicate() const;

 private:
  int descriptor_ = -1;
  Type type_ = Type::other;
  std::string error_;
  std::unique_ptr<std::streambuf> buffer_;
  std::unique_ptr<std::istream> stream_;
};

}  // namespace cassette::tracks
