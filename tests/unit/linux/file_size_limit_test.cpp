// A write past the file size limit (ulimit -f) with the program's own signal
// handlers in place: the kernel's SIGXFSZ asks the run for nothing, and the
// write is its file's own failure.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "platform/linux/block_printers.h"
#include "platform/linux/linux_drives.h"
#include "temp_directory.h"

namespace cassette::testing {
namespace {

constexpr rlim_t size_limit = 200;

// In a child process of its own, since an end request stays for the whole
// run: the write under the limit fails as `write` says, and asks no end.
void expect_own_failure(const std::function<bool(const TempDirectory&, SignalFlags&)>& write) {
  EXPECT_EXIT(
      {
        const TempDirectory temp;
        SignalFlags signals;
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = size_limit;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const bool as_expected = write(temp, signals);
        std::_Exit(as_expected && !signals.end_requested() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(FileSizeLimit, IsDiskFullForALabel) {
  expect_own_failure([](const TempDirectory& temp, SignalFlags&) {
    LinuxDrives::DriveDirectories drive_a;
    drive_a[0] = temp.path().string();
    LinuxDrives drives(drive_a);
    const OpenResult created =
        drives.create(FileIdentity{1, {'B', 'I', 'G', ' ', ' ', ' ', ' ', ' '}, {'l', 'b', 'l'}});
    Record record;
    record.fill('a');
    const DriveStatus first = drives.write_record(created.handle, 0, record);
    const DriveStatus second = drives.write_record(created.handle, 1, record);
    return first == DriveStatus::ok && second == DriveStatus::disk_full;
  });
}

TEST(FileSizeLimit, IsADeviceFaultForACaptureFile) {
  expect_own_failure([](const TempDirectory& temp, SignalFlags& signals) {
    CaptureFilePrinter printer(signals, temp.file("lpt1.prn"));
    for (rlim_t sent = 0; sent <= size_limit; ++sent) {
      printer.send('x');
    }
    return printer.flush() == PrinterStatus{.error = true};
  });
}

}  // namespace
}  // namespace cassette::testing
