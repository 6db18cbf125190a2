/*
 * Plays disk drives and printer ports in memory, failing where a test has asked for it. A file's
 * bytes are one shared string, reached by drive and name or through an open handle. Drive
 * operations pass through next_status, which counts them and picks the fault to return, while a
 * misuse by the caller throws std::logic_error. Staging writes to hidden files on the same drives
 * and gives them their real names only at commit. A printer port collects the bytes it accepts,
 * and jobs and flushes are marked as positions in that text.
 */
#include "memory_storage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace cassette::testing {

// The name gets a new string, so a handle opened earlier keeps the old bytes. This is no counted
// operation and meets no fault.
void MemoryDrives::put_file(const std::string& name, const std::string& bytes, int drive) {
  files_[{drive, name}] = std::make_shared<std::string>(bytes);
}

bool MemoryDrives::has_file(const std::string& name, int drive) const {
  return files_.contains({drive, name});
}

std::string MemoryDrives::file_bytes(const std::string& name, int drive) const {
  const auto file = files_.find({drive, name});
  if (file == files_.end()) {
    // A non-fatal failure: the test is marked as failed but runs on with empty bytes.
    ADD_FAILURE() << "no file " << name << " on drive " << drive;
    return {};
  }
  return *file->second;
}

std::vector<std::pair<int, std::string>> MemoryDrives::file_names() const {
  std::vector<std::pair<int, std::string>> names;
  for (const auto& entry : files_) {
    names.push_back(entry.first);
  }
  return names;
}

void MemoryDrives::fail_at(int nth, DriveStatus status) {
  faults_.push_back({std::nullopt, nth, status});
}

void MemoryDrives::fail_at(DriveOperation kind, int nth, DriveStatus status) {
  faults_.push_back({kind, nth, status});
}

// Counts the operation first, so one that fails also uses up its number. Numbers start at 1, and
// the first matching fault in the order they were added wins. With fail_at(DriveOperation::write,
// 2, status), the run create, write, write has of_kind 1, 1, 2 and fails at its third operation.
DriveStatus MemoryDrives::next_status(DriveOperation operation) {
  const int overall = ++operations_;
  const int of_kind = ++operations_of_kind_[static_cast<std::size_t>(operation)];
  for (const Fault& fault : faults_) {
    if (fault.kind ? (*fault.kind == operation && fault.nth == of_kind) : fault.nth == overall) {
      return fault.status;
    }
  }
  return DriveStatus::ok;
}

std::string& MemoryDrives::handle_bytes(FileHandle handle) {
  const auto open = handles_.find(handle);
  if (open == handles_.end()) {
    throw std::logic_error("a drive operation on a handle that is not open");
  }
  return *open->second;
}

DriveStatus MemoryDrives::remove(const FileIdentity& file) {
  const DriveStatus status = next_status(DriveOperation::remove);
  if (status != DriveStatus::ok) {
    return status;
  }
  // Only the name goes: a handle still open shares the string and keeps it alive.
  return files_.erase(key_of(file)) == 1 ? DriveStatus::ok : DriveStatus::not_found;
}

OpenResult MemoryDrives::create(const FileIdentity& file) {
  const DriveStatus status = next_status(DriveOperation::create);
  if (status != DriveStatus::ok) {
    return {status};
  }
  // An existing file must be removed first; creating over it is a mistake in the caller, not a
  // drive status.
  if (files_.contains(key_of(file))) {
    throw std::logic_error("a file created over one that exists");
  }
  const Bytes bytes = std::make_shared<std::string>();
  files_[key_of(file)] = bytes;
  handles_[next_handle_] = bytes;
  // Handle numbers are not reused, so a closed handle stays invalid.
  return {DriveStatus::ok, next_handle_++};
}

OpenResult MemoryDrives::open(const FileIdentity& file) {
  const DriveStatus status = next_status(DriveOperation::open);
  if (status != DriveStatus::ok) {
    return {status};
  }
  const auto found = files_.find(key_of(file));
  if (found == files_.end()) {
    return {DriveStatus::not_found};
  }
  // The handle shares the file's string, so what is written through it shows in file_bytes at
  // once, before any close.
  handles_[next_handle_] = found->second;
  return {DriveStatus::ok, next_handle_++};
}

ReadResult MemoryDrives::read_record(FileHandle handle, std::uint32_t number, Record& record) {
  const std::string& bytes = handle_bytes(handle);
  const DriveStatus status = next_status(DriveOperation::read);
  if (status != DriveStatus::ok) {
    return {status};
  }
  const std::size_t start = std::size_t{number} * record_size;
  if (start >= bytes.size()) {
    return {DriveStatus::ok, 0};
  }
  // The last record may be short, and the rest of `record` keeps what it held. If record_size were
  // 128, a file of 300 bytes would give lengths 128, 128, 44 and then 0.
  const std::size_t length = std::min<std::size_t>(record_size, bytes.size() - start);
  std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(start), length, record.begin());
  return {DriveStatus::ok, static_cast<int>(length)};
}

DriveStatus MemoryDrives::write_record(FileHandle handle, std::uint32_t number,
                                       const Record& record) {
  std::string& bytes = handle_bytes(handle);
  const DriveStatus status = next_status(DriveOperation::write);
  if (status != DriveStatus::ok) {
    return status;
  }
  const std::size_t start = std::size_t{number} * record_size;
  // A start equal to the size appends a record; anything beyond would leave a gap.
  if (start > bytes.size()) {
    throw std::logic_error("a record written past the end of its file");
  }
  // The maximum keeps the later records when an earlier one is rewritten.
  bytes.resize(std::max(bytes.size(), start + record_size));
  std::copy(record.begin(), record.end(), bytes.begin() + static_cast<std::ptrdiff_t>(start));
  return DriveStatus::ok;
}

DriveStatus MemoryDrives::close(FileHandle handle) {
  // Called only for its check, so closing a handle twice throws.
  handle_bytes(handle);
  // The handle is given up before the status is known: a close that fails still closes.
  handles_.erase(handle);
  return next_status(DriveOperation::close);
}

void StagedMemoryDrives::fail_commit_at(int nth, DriveStatus status) {
  commit_fault_ = {nth, status};
}

// Drops only an earlier staged version. A real file of this name stays until commit replaces it,
// and having nothing staged is no error.
DriveStatus StagedMemoryDrives::remove(const FileIdentity& file) {
  const auto earlier = std::ranges::find(staged_, file, &Staged::file);
  if (earlier != staged_.end()) {
    static_cast<void>(drives_.remove(earlier->hidden));
    staged_.erase(earlier);
  }
  return DriveStatus::ok;
}

OpenResult StagedMemoryDrives::create(const FileIdentity& file) {
  FileIdentity hidden{file.drive, {}, {}};
  // made_ counts on after a discard, so the next hidden file gets a new number.
  const std::string name = "~STAGE" + std::to_string(++made_);
  hidden.name.fill(' ');
  std::copy_n(name.begin(), std::min(name.size(), hidden.name.size()), hidden.name.begin());
  hidden.extension = {'$', '$', '$'};
  const OpenResult created = drives_.create(hidden);
  if (created.status == DriveStatus::ok) {
    staged_.push_back({file, hidden});
  }
  return created;
}

FileStaging::Look StagedMemoryDrives::look_at(const FileIdentity& file) {
  return {DriveStatus::ok, drives_.has_file(stored_file_name(file), file.drive)
                               ? NameHolder::file
                               : NameHolder::nothing};
}

// The first pass only checks, so a refusal at any staged file leaves the real files untouched.
// With two files staged and a fault set for number 2, neither is written. An existing file, when
// replace is false, is reported ahead of a fault at the same place.
FileStaging::Commit StagedMemoryDrives::commit(bool replace) {
  Commit result;
  for (std::size_t i = 0; i < staged_.size() && result.done(); ++i) {
    const FileIdentity& file = staged_[i].file;
    if (!replace && look_at(file).holder == NameHolder::file) {
      result = {DriveStatus::ok, NameHolder::file, file};
    } else if (commit_fault_ && commit_fault_->first == static_cast<int>(i) + 1) {
      result = {commit_fault_->second, NameHolder::nothing, file};
    }
  }
  if (result.done()) {
    for (const Staged& staged : staged_) {
      drives_.put_file(stored_file_name(staged.file),
                       drives_.file_bytes(stored_file_name(staged.hidden), staged.hidden.drive),
                       staged.file.drive);
    }
  }
  // Success or not, the hidden files go and the staging is empty again.
  discard();
  return result;
}

void StagedMemoryDrives::discard() {
  for (const Staged& staged : staged_) {
    // These removals count among the operations of drives_, which matters to a test that numbers
    // its faults.
    static_cast<void>(drives_.remove(staged.hidden));
  }
  staged_.clear();
}

void MemoryPrinterPorts::set_absent(int port) {
  at(port).present = false;
}

void MemoryPrinterPorts::fail_at(int port, int index, PrinterStatus flags) {
  at(port).faults[index] = flags;
}

void MemoryPrinterPorts::fail_next_flush(int port) {
  at(port).flush_fails = true;
}

void MemoryPrinterPorts::fail_next_job(int port, PrinterStatus flags) {
  at(port).job_fault = flags;
}

bool MemoryPrinterPorts::present(int port) const {
  // The range is tested first because at() throws for a port out of range.
  return port >= 1 && port <= static_cast<int>(ports_.size()) && at(port).present;
}

void MemoryPrinterPorts::initialise(int port) {
  ++at(port).initialised;
}

PrinterStatus MemoryPrinterPorts::send(int port, std::uint8_t byte) {
  Port& printer = at(port);
  if (!printer.present) {
    throw std::logic_error("a byte sent to an absent port");
  }
  if (on_send) {
    // Runs before the fault is looked up, so the callback can still set one for this very byte.
    on_send(port, printer.handed);
  }
  // Indexes start at 0 and count the bytes handed over, refused ones included. A fault at 60 lets
  // bytes 0 to 59 through, and a byte sent after it has index 61.
  const auto fault = printer.faults.find(printer.handed++);
  const PrinterStatus flags = fault == printer.faults.end() ? PrinterStatus{} : fault->second;
  // Paper out alone does not refuse the byte; only error or time-out does.
  if (!flags.error && !flags.time_out) {
    printer.received += static_cast<char>(byte);
  }
  return flags;
}

PrinterStatus MemoryPrinterPorts::flush(int port) {
  Port& printer = at(port);
  printer.flushes.push_back(printer.received.size());
  // The exchange clears the request, so one flush fails and the next succeeds.
  return {.error = std::exchange(printer.flush_fails, false)};
}

PrinterStatus MemoryPrinterPorts::end_job(int port) {
  Port& printer = at(port);
  // A job is what was received since the last one ended, and it is recorded even when its fault is
  // returned.
  printer.jobs.push_back(printer.received.substr(printer.job_start));
  printer.job_start = printer.received.size();
  return std::exchange(printer.job_fault, PrinterStatus{});
}

MemoryPrinterPorts::Port& MemoryPrinterPorts::at(int port) {
  // as_const selects the const overload, without which this would call itself for ever. Casting
  // const away is valid because the object is not const here.
  return const_cast<Port&>(std::as_const(*this).at(port));
}

const MemoryPrinterPorts::Port& MemoryPrinterPorts::at(int port) const {
  if (port < 1 || port > static_cast<int>(ports_.size())) {
    throw std::logic_error("no such printer port");
  }
  return ports_[static_cast<std::size_t>(port - 1)];
}

}  // namespace cassette::testing
