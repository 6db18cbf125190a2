#pragma once

// The in-memory drives and printer ports the tests run the program on: files
// as bytes by drive and name, printers that keep what they receive, and
// faults that a test injects at any step.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/drives.h"
#include "host/file_staging.h"
#include "host/printer_ports.h"

namespace cassette::testing {

// Files are named as on the host: "MIXTAPE.lbl", the name and extension
// without their padding. A file removed while open stays readable through
// its handle, as on the host.
class MemoryDrives : public Drives {
 public:
  void put_file(const std::string& name, const std::string& bytes, int drive = 0);
  bool has_file(const std::string& name, int drive = 0) const;
  // The file's bytes; a test failure when there is no such file.
  std::string file_bytes(const std::string& name, int drive = 0) const;
  // Every file as (drive, name).
  std::vector<std::pair<int, std::string>> file_names() const;

  // The nth operation, counted from 1 over all operations or over those of
  // one kind, fails with the status and changes nothing (a close still
  // gives up its handle).
  void fail_at(int nth, DriveStatus status);
  void fail_at(DriveOperation kind, int nth, DriveStatus status);
  int operation_count() const { return operations_; }
  int operation_count(DriveOperation kind) const {
    return operations_of_kind_[static_cast<std::size_t>(kind)];
  }
  int open_handle_count() const { return static_cast<int>(handles_.size()); }

  DriveStatus remove(const FileIdentity& file) override;
  OpenResult create(const FileIdentity& file) override;
  OpenResult open(const FileIdentity& file) override;
  ReadResult read_record(FileHandle handle, std::uint32_t number, Record& record) override;
  DriveStatus write_record(FileHandle handle, std::uint32_t number, const Record& record) override;
  DriveStatus close(FileHandle handle) override;

 private:
  using Key = std::pair<int, std::string>;
  using Bytes = std::shared_ptr<std::string>;
  struct Fault {
    std::optional<DriveOperation> kind;
    int nth;
    DriveStatus status;
  };

  // Counts the operation and gives the status injected for it.
  DriveStatus next_status(DriveOperation operation);
  std::string& handle_bytes(FileHandle handle);
  static Key key_of(const FileIdentity& file) { return {file.drive, stored_file_name(file)}; }

  std::map<Key, Bytes> files_;
  std::map<FileHandle, Bytes> handles_;
  FileHandle next_handle_ = 1;
  std::vector<Fault> faults_;
  int operations_ = 0;
  std::array<int, 6> operations_of_kind_{};
};

// Files written as one set on the in-memory drives, as the Linux host's staged
// drives write them: each file created is kept under a name of its own
// ("~STAGE1.$$$") until the commit puts all of them in place.
class StagedMemoryDrives : public Drives, public FileStaging {
 public:
  explicit StagedMemoryDrives(MemoryDrives& drives) : drives_(drives) {}

  // The commit fails with the status at the nth file it would put in place.
  void fail_commit_at(int nth, DriveStatus status);

  DriveStatus remove(const FileIdentity& file) override;
  OpenResult create(const FileIdentity& file) override;
  OpenResult open(const FileIdentity& file) override { return drives_.open(file); }
  ReadResult read_record(FileHandle handle, std::uint32_t number, Record& record) override {
    return drives_.read_record(handle, number, record);
  }
  DriveStatus write_record(FileHandle handle, std::uint32_t number, const Record& record) override {
    return drives_.write_record(handle, number, record);
  }
  DriveStatus close(FileHandle handle) override { return drives_.close(handle); }

  Look look_at(const FileIdentity& file) override;
  Commit commit(bool replace) override;
  void discard() override;

 private:
  struct Staged {
    FileIdentity file;
    FileIdentity hidden;
  };

  MemoryDrives& drives_;
  std::vector<Staged> staged_;
  int made_ = 0;
  std::optional<std::pair<int, DriveStatus>> commit_fault_;
};

// Ports 1 to 3, all present unless made absent.
class MemoryPrinterPorts : public PrinterPorts {
 public:
  void set_absent(int port);
  // The byte at 0-based position `index` of the port's stream gets `flags`.
  // A byte that gets the error or time-out flag is not received.
  void fail_at(int port, int index, PrinterStatus flags);
  // The port's next flush reports the error flag.
  void fail_next_flush(int port);
  // The port's next job end reports these flags.
  void fail_next_job(int port, PrinterStatus flags);
  // Called with the port and the 0-based position of each byte handed over,
  // for tests that look at the program while it prints.
  std::function<void(int port, int index)> on_send;

  const std::string& received(int port) const { return at(port).received; }
  int initialise_count(int port) const { return at(port).initialised; }
  // How many bytes the port had received at each of its flushes.
  const std::vector<std::size_t>& flushes(int port) const { return at(port).flushes; }
  // The bytes of each job ended so far, in order.
  const std::vector<std::string>& jobs(int port) const { return at(port).jobs; }

  bool present(int port) const override;
  void initialise(int port) override;
  PrinterStatus send(int port, std::uint8_t byte) override;
  PrinterStatus flush(int port) override;
  PrinterStatus end_job(int port) override;

 private:
  struct Port {
    bool present = true;
    std::string received;
    int handed = 0;
    std::map<int, PrinterStatus> faults;
    int initialised = 0;
    std::vector<std::size_t> flushes;
    bool flush_fails = false;
    std::vector<std::string> jobs;
    std::size_t job_start = 0;
    PrinterStatus job_fault;
  };
  Port& at(int port);
  const Port& at(int port) const;

  std::array<Port, 3> ports_;
};

}  // namespace cassette::testing
