#pragma once

#include <cstdint>
#include <optional>

#include "host/drives.h"

namespace cassette {

// What stands at a file's name on its drive.
enum class NameHolder : std::uint8_t {
  nothing,
  file,        // a file, or a link, even one that leads nowhere: the name is taken
  not_a_file,  // a directory, a device, a pipe: never replaced
};

// Files written as one set, for a front end whose files belong together (the
// sides of a tape): each file that its drives create is written under no name
// of its own, and the set takes its names at the commit, all of it or none.
// Until then, and after any failure, every name keeps what it holds.
class FileStaging {
 public:
  virtual ~FileStaging() = default;

  struct Look {
    DriveStatus status = DriveStatus::ok;  // not ok: the drive cannot be looked at
    NameHolder holder = NameHolder::nothing;
  };
  // What stands at the file's name now.
  virtual Look look_at(const FileIdentity& file) = 0;

  struct Commit {
    DriveStatus status = DriveStatus::ok;
    // What stood in the way: a file (when nothing may be replaced) or what is
    // not a file; nothing when the status tells what failed.
    NameHolder in_the_way = NameHolder::nothing;
    std::optional<FileIdentity> file;  // the file that was not put in place
    bool done() const { return status == DriveStatus::ok && in_the_way == NameHolder::nothing; }
  };
  // Puts every staged file in place under its name, replacing a file that
  // stands there only when `replace`, and never what is not a file; all of
  // them or, after a failure, none. The set is empty afterwards.
  virtual Commit commit(bool replace) = 0;
  // Drops every staged file; the names keep what they hold.
  virtual void discard() = 0;
};

}  // namespace cassette
