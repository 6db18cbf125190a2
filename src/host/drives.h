#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <string>

namespace cassette {

inline constexpr int record_size = 128;
using Record = std::array<std::uint8_t, record_size>;

// A file as the program names it: a drive (0 the current drive, 1 to 25 the
// letters A to Y) and a name of 8 and an extension of 3 bytes of the PC
// character set, padded with blanks.
struct FileIdentity {
  int drive = 0;
  std::array<char, 8> name{};
  std::array<char, 3> extension{};
  friend auto operator<=>(const FileIdentity&, const FileIdentity&) = default;
};

// The name the file has on its drive: the name without its padding, then "."
// and the extension without its padding, with no "." when the extension is
// blank. Still in the PC character set.
inline std::string stored_file_name(const FileIdentity& file) {
  const auto unpadded = [](const auto& positions) {
    std::string text(positions.begin(), positions.end());
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  };
  const std::string extension = unpadded(file.extension);
  return unpadded(file.name) + (extension.empty() ? "" : "." + extension);
}

// What a drive operation came to; every failure names the report it gives.
enum class DriveStatus : std::uint8_t {
  ok,
  not_found,
  disk_full,
  too_many_files,
  write_protected,
  not_ready,
  media_error,
  io_error,
  in_use,  // another run has the file open: locked while it is in use
};

// The six operations of the drives, for what tells them apart: the status a
// failure gives, the faults a test injects.
enum class DriveOperation : std::uint8_t { remove, create, open, read, write, close };

using FileHandle = int;

struct OpenResult {
  DriveStatus status = DriveStatus::ok;
  FileHandle handle = -1;
};

struct ReadResult {
  DriveStatus status = DriveStatus::ok;
  // Bytes of the record that the file holds: 128, fewer for a short last
  // record, 0 past the end.
  int length = 0;
};

// Files on the drives, transferred in whole records of 128 bytes numbered
// from 0. No operation asks the user anything; every failure is its status.
class Drives {
 public:
  virtual ~Drives() = default;
  // not_found when there is no such file; in_use when another run has it open.
  virtual DriveStatus remove(const FileIdentity& file) = 0;
  // A new empty file, open for writing; the file must not exist.
  virtual OpenResult create(const FileIdentity& file) = 0;
  // An existing file, open for reading; in_use while another run writes it.
  virtual OpenResult open(const FileIdentity& file) = 0;
  // Fills the record's first `length` bytes and leaves the rest alone.
  virtual ReadResult read_record(FileHandle handle, std::uint32_t number, Record& record) = 0;
  // On a failure the file keeps the records before `number`, whole.
  virtual DriveStatus write_record(FileHandle handle, std::uint32_t number,
                                   const Record& record) = 0;
  // The handle is gone afterwards, whatever the status.
  virtual DriveStatus close(FileHandle handle) = 0;
};

}  // namespace cassette
