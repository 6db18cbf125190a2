// Two runs on one drive, and links in a drive's directory: a label in use is
// locked against the other run, and every open stays beneath the directory.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/linux/linux_drives.h"
#include "temp_directory.h"

namespace cassette::testing {
namespace {

FileIdentity label(std::string_view name) {
  FileIdentity file{1, {}, {'l', 'b', 'l'}};
  file.name.fill(' ');
  std::ranges::copy(name, file.name.begin());
  return file;
}

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class DriveLocksTest : public ::testing::Test {
 protected:
  LinuxDrives::DriveDirectories drive_a() const {
    LinuxDrives::DriveDirectories all;
    all[0] = temp.path().string();
    return all;
  }
  void write_file(const std::string& name, const std::string& bytes) const {
    std::ofstream(temp.file(name), std::ios::binary) << bytes;
  }

  TempDirectory temp;
  TempDirectory elsewhere;
  // Each its own run: their opens are separate open file descriptions.
  LinuxDrives first{drive_a()};
  LinuxDrives second{drive_a()};
};

TEST_F(DriveLocksTest, ALabelBeingWrittenIsNeitherReplacedNorReadByAnotherRun) {
  ASSERT_EQ(first.remove(label("MIX")), DriveStatus::not_found);
  const OpenResult writing = first.create(label("MIX"));
  ASSERT_EQ(writing.status, DriveStatus::ok);
  Record record;
  record.fill('a');
  ASSERT_EQ(first.write_record(writing.handle, 0, record), DriveStatus::ok);

  EXPECT_EQ(second.remove(label("MIX")), DriveStatus::in_use);
  EXPECT_EQ(second.create(label("MIX")).status, DriveStatus::in_use);
  EXPECT_EQ(second.open(label("MIX")).status, DriveStatus::in_use);

  ASSERT_EQ(first.close(writing.handle), DriveStatus::ok);
  EXPECT_EQ(contents(temp.file("MIX.lbl")), std::string(record_size, 'a'));
  // Closed, it is free again.
  const OpenResult reading = second.open(label("MIX"));
  ASSERT_EQ(reading.status, DriveStatus::ok);
  EXPECT_EQ(second.close(reading.handle), DriveStatus::ok);
}

TEST_F(DriveLocksTest, ReadersShareALabelThatNoRunMayReplaceMeanwhile) {
  write_file("MIX.lbl", "x");
  const OpenResult one = first.open(label("MIX"));
  const OpenResult other = second.open(label("MIX"));
  ASSERT_EQ(one.status, DriveStatus::ok);
  ASSERT_EQ(other.status, DriveStatus::ok);
  EXPECT_EQ(second.remove(label("MIX")), DriveStatus::in_use);
  EXPECT_EQ(first.close(one.handle), DriveStatus::ok);
  EXPECT_EQ(second.close(other.handle), DriveStatus::ok);
  EXPECT_EQ(second.remove(label("MIX")), DriveStatus::ok);
}

TEST_F(DriveLocksTest, LinksInsideTheDirectoryAreReadAndLinksOutOfItAreNotFound) {
  write_file("REAL.lbl", "inside");
  std::ofstream(elsewhere.file("SECRET.lbl")) << "outside";
  std::filesystem::create_symlink("REAL.lbl", temp.file("SAME.lbl"));
  std::filesystem::create_directory(temp.file("sub"));
  std::filesystem::create_symlink("../REAL.lbl", temp.file("sub/UP.lbl"));
  std::filesystem::create_symlink("sub/UP.lbl", temp.file("DOWNUP.lbl"));
  std::filesystem::create_symlink(elsewhere.file("SECRET.lbl"), temp.file("ABS.lbl"));
  std::filesystem::create_symlink("../" + elsewhere.path().filename().string() + "/SECRET.lbl",
                                  temp.file("REL.lbl"));

  for (const char* name : {"SAME", "DOWNUP"}) {
    const OpenResult opened = first.open(label(name));
    ASSERT_EQ(opened.status, DriveStatus::ok) << name;
    Record record{};
    EXPECT_EQ(first.read_record(opened.handle, 0, record).length, 6) << name;
    EXPECT_EQ(first.close(opened.handle), DriveStatus::ok);
  }
  for (const char* name : {"ABS", "REL"}) {
    EXPECT_EQ(first.open(label(name)).status, DriveStatus::not_found) << name;
  }
}

TEST_F(DriveLocksTest, WritingReplacesALinkAndLeavesWhatItNamed) {
  std::ofstream(elsewhere.file("SECRET.lbl")) << "outside";
  std::filesystem::create_symlink(elsewhere.file("SECRET.lbl"), temp.file("OUT.lbl"));
  ASSERT_EQ(first.remove(label("OUT")), DriveStatus::ok);
  const OpenResult made = first.create(label("OUT"));
  ASSERT_EQ(made.status, DriveStatus::ok);
  EXPECT_EQ(first.close(made.handle), DriveStatus::ok);
  EXPECT_FALSE(std::filesystem::is_symlink(temp.file("OUT.lbl")));
  EXPECT_EQ(contents(elsewhere.file("SECRET.lbl")), "outside");
}

}  // namespace
}  // namespace cassette::testing
