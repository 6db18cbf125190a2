// The drives as directories of the host, against a temporary directory.

#include "platform/linux/linux_drives.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "temp_directory.h"

namespace cassette::testing {
namespace {

// Both fields are filled with spaces before the text goes in at the front, so "MIXTAPE" is stored
// with one space after it. The copies check no bounds: name and extension must fit their fields.
// Drive 1 is A, and 0 stands for the current drive.
FileIdentity identity(int drive, std::string_view name, std::string_view extension) {
  FileIdentity file{drive, {}, {}};
  file.name.fill(' ');
  file.extension.fill(' ');
  std::ranges::copy(name, file.name.begin());
  std::ranges::copy(extension, file.extension.begin());
  return file;
}

Record record_of(char fill) {
  Record record;
  record.fill(static_cast<std::uint8_t>(fill));
  return record;
}

class LinuxDrivesTest : public ::testing::Test {
 protected:
  LinuxDrivesTest() : drives(directories()) {}

  // Drive A is the temporary directory, B a path that is no directory.
  LinuxDrives::DriveDirectories directories() const {
    // An index is one less than the drive number in a FileIdentity: all[0] answers for drive 1.
    // Entries not assigned here stay unset.
    LinuxDrives::DriveDirectories all;
    all[0] = temp.path().string();
    all[1] = temp.file("missing");
    return all;
  }

  // Creates the file on drive A with the records, and closes it.
  void create(const FileIdentity& file, std::initializer_list<Record> records) {
    // A failed ASSERT returns from this helper only; the calling test is marked as failed but goes
    // on.
    const OpenResult created = drives.create(file);
    ASSERT_EQ(created.status, DriveStatus::ok);
    std::uint32_t number = 0;
    for (const Record& record : records) {
      ASSERT_EQ(drives.write_record(created.handle, number++, record), DriveStatus::ok);
    }
    ASSERT_EQ(drives.close(created.handle), DriveStatus::ok);
  }

  // The constructor builds `drives` from the path of `temp`, and members are constructed in the
  // order of their declaration, so `temp` has to stay above it.
  TempDirectory temp;
  LinuxDrives drives;
};

TEST_F(LinuxDrivesTest, WritesWholeRecordsAndReadsThemBack) {
  const FileIdentity file = identity(1, "MIXTAPE", "lbl");
  create(file, {record_of('a'), record_of('b')});
  EXPECT_EQ(read_file(temp.file("MIXTAPE.lbl")), std::string(128, 'a') + std::string(128, 'b'));

  const OpenResult opened = drives.open(file);
  ASSERT_EQ(opened.status, DriveStatus::ok);
  Record record{};
  EXPECT_EQ(drives.read_record(opened.handle, 1, record).length, 128);
  EXPECT_EQ(record, record_of('b'));
  // Record 2 would begin at byte 256, which is the end of the file: that reads as length 0.
  EXPECT_EQ(drives.read_record(opened.handle, 2, record).length, 0);
  EXPECT_EQ(drives.close(opened.handle), DriveStatus::ok);
}

TEST_F(LinuxDrivesTest, AShortLastRecordReadsItsLength) {
  write_file(temp.file("SHORT.lbl"), "AB\r\n");
  const OpenResult opened = drives.open(identity(1, "SHORT", "lbl"));
  ASSERT_EQ(opened.status, DriveStatus::ok);
  Record record{};
  const ReadResult read = drives.read_record(opened.handle, 0, record);
  EXPECT_EQ(read.status, DriveStatus::ok);
  EXPECT_EQ(read.length, 4);
  EXPECT_EQ(std::string(record.begin(), record.begin() + 4), "AB\r\n");
  EXPECT_EQ(drives.close(opened.handle), DriveStatus::ok);
}

TEST_F(LinuxDrivesTest, TheHostNameIsTheStoredNameUnpaddedInUtf8) {
  // Only the padding at the end is dropped; the space inside the name stays.
  create(identity(1, "Mix Tape", "lbl"), {});
  create(identity(1, "Q", ""), {});
  create(identity(1, "caf\x82", "\x9C"), {});
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(temp.path())) {
    names.push_back(entry.path().filename().string());
  }
  // The directory iterator promises no order, so the names are sorted by their bytes: "M", then
  // "Q", then "c".
  std::ranges::sort(names);
  EXPECT_EQ(names, (std::vector<std::string>{"Mix Tape.lbl", "Q", "café.£"}));
}

TEST_F(LinuxDrivesTest, TheCurrentDriveIsTheWorkingDirectory) {
  // `drives` was built before this change of directory, so the current drive has to be looked up
  // when the file is made.
  const WorkingDirectory inside(temp.path());
  create(identity(0, "HERE", "lbl"), {record_of('h')});
  EXPECT_EQ(read_file(temp.file("HERE.lbl")), std::string(128, 'h'));
}

TEST_F(LinuxDrivesTest, AGivenCurrentDirectoryStandsForTheWorkingDirectory) {
  std::filesystem::create_directory(temp.file("out"));
  LinuxDrives elsewhere(directories(), temp.file("out"));
  const OpenResult created = elsewhere.create(identity(0, "HERE", "lbl"));
  ASSERT_EQ(created.status, DriveStatus::ok);
  ASSERT_EQ(elsewhere.close(created.handle), DriveStatus::ok);
  EXPECT_TRUE(std::filesystem::exists(temp.file("out/HERE.lbl")));
  EXPECT_EQ(LinuxDrives(directories(), temp.file("none")).open(identity(0, "HERE", "lbl")).status,
            DriveStatus::not_ready);
}

TEST_F(LinuxDrivesTest, ADriveWithoutADirectoryIsNotReady) {
  write_file(temp.file("plain"), "x");
  // Drive 2 is the missing path, drive 3 the plain file, drive 4 has no directory set, and 25 lies
  // far beyond those that have one.
  LinuxDrives::DriveDirectories all = directories();
  all[2] = temp.file("plain");
  LinuxDrives with_file(all);
  EXPECT_EQ(with_file.open(identity(2, "X", "lbl")).status, DriveStatus::not_ready);
  EXPECT_EQ(with_file.create(identity(3, "X", "lbl")).status, DriveStatus::not_ready);
  EXPECT_EQ(with_file.remove(identity(4, "X", "lbl")), DriveStatus::not_ready);
  EXPECT_EQ(with_file.open(identity(25, "X", "lbl")).status, DriveStatus::not_ready);
}

TEST_F(LinuxDrivesTest, OnlyAPlainFileCanBeOpened) {
  std::filesystem::create_directory(temp.file("DIR.lbl"));
  // Opening a FIFO just for reading normally blocks until a writer comes, so a careless open would
  // hang this test instead of failing it.
  ASSERT_EQ(::mkfifo(temp.file("PIPE.lbl").c_str(), 0600), 0);
  EXPECT_EQ(drives.open(identity(1, "NONE", "lbl")).status, DriveStatus::not_found);
  EXPECT_EQ(drives.open(identity(1, "DIR", "lbl")).status, DriveStatus::not_found);
  EXPECT_EQ(drives.open(identity(1, "PIPE", "lbl")).status, DriveStatus::not_found);
  EXPECT_EQ(drives.open(identity(1, "", "")).status, DriveStatus::not_found);
}

TEST_F(LinuxDrivesTest, RemovingTakesTheFileOrFindsNone) {
  write_file(temp.file("OLD.lbl"), "old");
  EXPECT_EQ(drives.remove(identity(1, "OLD", "lbl")), DriveStatus::ok);
  EXPECT_FALSE(std::filesystem::exists(temp.file("OLD.lbl")));
  EXPECT_EQ(drives.remove(identity(1, "OLD", "lbl")), DriveStatus::not_found);
}

TEST_F(LinuxDrivesTest, ANameThatCannotBeMadeIsTooManyFiles) {
  std::filesystem::create_directory(temp.file("DIR.lbl"));
  // A directory in the way is no file to remove, yet its name is taken, so the create after it
  // fails.
  EXPECT_EQ(drives.remove(identity(1, "DIR", "lbl")), DriveStatus::not_found);
  EXPECT_EQ(drives.create(identity(1, "DIR", "lbl")).status, DriveStatus::too_many_files);
  EXPECT_EQ(drives.create(identity(1, "", "")).status, DriveStatus::too_many_files);
}

TEST_F(LinuxDrivesTest, AReadOnlyDirectoryIsWriteProtected) {
  if (::geteuid() == 0) {
    GTEST_SKIP() << "the superuser writes into read-only directories";
  }
  write_file(temp.file("OLD.lbl"), "old");
  // Making or removing a name needs write permission on the directory, not on the file. Read and
  // search permission stay, so OLD.lbl can still be found.
  std::filesystem::permissions(
      temp.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  EXPECT_EQ(drives.remove(identity(1, "OLD", "lbl")), DriveStatus::write_protected);
  EXPECT_EQ(drives.create(identity(1, "NEW", "lbl")).status, DriveStatus::write_protected);
  // Write permission is needed again before the temporary directory can be emptied.
  std::filesystem::permissions(temp.path(), std::filesystem::perms::owner_all);
}

// The limit on file sizes stands in for a full disk.
TEST_F(LinuxDrivesTest, AFullDiskKeepsOnlyTheWholeRecordsBefore) {
  const OpenResult created = drives.create(identity(1, "FULL", "lbl"));
  ASSERT_EQ(created.status, DriveStatus::ok);
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // A write that starts at the limit raises SIGXFSZ, which ends the process by default; ignored,
  // it leaves the write to fail with an error.
  const auto saved_handler = ::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // The first record ends at byte 128, within the limit; the second would end at 256, so 72 of its
  // bytes fit. Only the soft limit is lowered, since an unprivileged process could not raise the
  // hard one again.
  small.rlim_cur = 200;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const DriveStatus first = drives.write_record(created.handle, 0, record_of('a'));
  const DriveStatus second = drives.write_record(created.handle, 1, record_of('b'));
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, saved_handler);
  // Checked only once the limit is lifted, as the test's own output may go to a file too.
  EXPECT_EQ(first, DriveStatus::ok);
  EXPECT_EQ(second, DriveStatus::disk_full);
  EXPECT_EQ(drives.close(created.handle), DriveStatus::ok);
  // The 72 bytes of the second record that fitted must not stay behind.
  EXPECT_EQ(read_file(temp.file("FULL.lbl")), std::string(128, 'a'));
}

// The limit on open files stands in for a full directory table.
TEST_F(LinuxDrivesTest, NoFreeDescriptorIsTooManyFiles) {
  // A first call with descriptors to spare: the sanitizers need one for
  // their first look at an object's type.
  ASSERT_EQ(drives.remove(identity(1, "X", "lbl")), DriveStatus::not_found);
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
  // dup returns the lowest free descriptor number, which is free again after the close.
  const int lowest_free = ::dup(0);
  ASSERT_GE(lowest_free, 0);
  ::close(lowest_free);
  rlimit none = saved;
  // The limit is one more than the highest number that may be given out: with 3 as the lowest free
  // one, a limit of 3 leaves only 0 to 2.
  none.rlim_cur = static_cast<rlim_t>(lowest_free);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &none), 0);
  const DriveStatus on_drive = drives.create(identity(1, "X", "lbl")).status;
  ::setrlimit(RLIMIT_NOFILE, &saved);
  EXPECT_EQ(on_drive, DriveStatus::too_many_files);
}

}  // namespace
}  // namespace cassette::testing
