#pragma once

#include <string>
#include <vector>

#include "host/drives.h"
#include "host/file_staging.h"
#include "platform/linux/linux_drives.h"

namespace cassette {

// The drives of a front end that writes its files as one set (FileStaging):
// a file it creates is made without a name in its drive's directory
// (O_TMPFILE), so that even SIGKILL leaves nothing of it, or where the file
// system cannot, under a hidden name beside its own (".NAME.lbl.PID"); the
// commit names them all, then puts each in place, a file that stands there
// swapped out so that a failure can put it back. Made on the drives of a
// LinuxMachine, whose directories it writes in and through which it reads.
class StagedDrives : public Drives, public FileStaging {
 public:
  explicit StagedDrives(LinuxDrives& drives) : drives_(drives) {}
  ~StagedDrives() override { discard(); }
  StagedDrives(const StagedDrives&) = delete;
  StagedDrives& operator=(const StagedDrives&) = delete;

  // The name keeps what it holds until the commit replaces it; a file staged
  // under it before is dropped.
  DriveStatus remove(const FileIdentity& file) override;
  OpenResult create(const FileIdentity& file) override;
  OpenResult open(const FileIdentity& file) override { return drives_.open(file); }
  ReadResult read_record(FileHandle handle, std::uint32_t number, Record& record) override {
    return drives_.read_record(handle, number, record);
  }
  DriveStatus write_record(FileHandle handle, std::uint32_t number, const Record& record) override {
    return drives_.write_record(handle, number, record);
  }
  // A staged file stays open, under the lock of no one, for its commit.
  DriveStatus close(FileHandle handle) override;

  Look look_at(const FileIdentity& file) override;
  Commit commit(bool replace) override;
  void discard() override;

 private:
  struct Staged {
    FileIdentity file;
    int directory = -1;  // held open, or AT_FDCWD
    std::string name;
    int descriptor = -1;
    std::string hidden;    // its name until it is put in place; empty while it has none
    bool swapped = false;  // put in place, the file it replaced under `hidden`
    bool placed = false;
  };

  // Gives the staged file its hidden name; false with errno set.
  static bool name_hidden(Staged& staged);
  // Puts the file in place; what stood in the way, if anything.
  static Commit place(Staged& staged, bool replace);
  // Takes a placed file out again, and puts back what it replaced.
  static void take_back(Staged& staged);
  static void drop(Staged& staged);

  LinuxDrives& drives_;
  std::vector<Staged> staged_;
};

}  // namespace cassette
