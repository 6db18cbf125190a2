// Two runs on one drive, and links in a drive's directory: a label in use is
// locked against the other run, and every open stays beneath the directory.

#include <gtest/gtest.h>
#include <sys/syscall.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/linux/linux_drives.h"
#include "refused_system_calls.h"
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

struct CreateRace {
  const char* label;
  // What the other run does between the making of the new file and its lock.
  bool other_removes;
  DriveStatus first_create;
  DriveStatus other_step;
};

class CreateRaceTest : public DriveLocksTest, public ::testing::WithParamInterface<CreateRace> {};

// Two runs that remove and create one name at once: exactly one of them has
// the new file, and the other is told that it is in use; none loses its
// label without a word.
TEST_P(CreateRaceTest, HasOneWinner) {
  DriveStatus other_step = DriveStatus::ok;
  LinuxDrives racing(drive_a(), std::nullopt, [&] {
    other_step =
        GetParam().other_removes ? second.remove(label("MIX")) : second.create(label("MIX")).status;
  });
  const OpenResult made = racing.create(label("MIX"));
  EXPECT_EQ(made.status, GetParam().first_create);
  EXPECT_EQ(other_step, GetParam().other_step);
  LinuxDrives& winner = made.status == DriveStatus::ok ? racing : second;
  const OpenResult won = &winner == &racing ? made : second.create(label("MIX"));
  ASSERT_EQ(won.status, DriveStatus::ok);
  EXPECT_EQ(winner.close(won.handle), DriveStatus::ok);
  EXPECT_TRUE(std::filesystem::is_regular_file(temp.file("MIX.lbl")));
}

INSTANTIATE_TEST_SUITE_P(Steps, CreateRaceTest,
                         ::testing::Values(CreateRace{"TheOtherRemovesTheNewFile", true,
                                                      DriveStatus::in_use, DriveStatus::ok},
                                           CreateRace{"TheOtherCreatesItToo", false,
                                                      DriveStatus::ok, DriveStatus::in_use}),
                         [](const auto& info) { return info.param.label; });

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

// Links in the drive's directory: what they name inside it is read, through
// "./", subfolders, links to folders and ".." alike; what lies outside it is
// not found. The faults, or "" when there are none.
std::string link_faults(LinuxDrives& drives, const TempDirectory& temp,
                        const TempDirectory& elsewhere) {
  write_file(temp.file("REAL.lbl"), "inside");
  write_file(elsewhere.file("SECRET.lbl"), "outside");
  std::filesystem::create_directory(temp.file("sub"));
  const std::pair<const char*, std::string> links[] = {
      {"SAME.lbl", "REAL.lbl"},
      {"DOT.lbl", "./REAL.lbl"},
      {"sub/UP.lbl", "../REAL.lbl"},
      {"DOWNUP.lbl", "sub/UP.lbl"},
      {"THROUGH.lbl", "sub/../REAL.lbl"},
      {"FOLDER", "./sub/"},
      {"VIAFOLD.lbl", "FOLDER/UP.lbl"},
      {"ABS.lbl", elsewhere.file("SECRET.lbl")},
      {"REL.lbl", "../" + elsewhere.path().filename().string() + "/SECRET.lbl"},
      {"ABOVE.lbl", "sub/../../" + elsewhere.path().filename().string() + "/SECRET.lbl"},
  };
  for (const auto& [name, target] : links) {
    std::filesystem::create_symlink(target, temp.file(name));
  }
  std::string faults;
  for (const char* name : {"SAME", "DOT", "DOWNUP", "THROUGH", "VIAFOLD"}) {
    const OpenResult opened = drives.open(label(name));
    Record record{};
    if (opened.status != DriveStatus::ok ||
        drives.read_record(opened.handle, 0, record).length != 6) {
      faults += std::string(name) + " is not read; ";
    }
    if (opened.status == DriveStatus::ok) {
      drives.close(opened.handle);
    }
  }
  for (const char* name : {"ABS", "REL", "ABOVE"}) {
    if (drives.open(label(name)).status != DriveStatus::not_found) {
      faults += std::string(name) + " is found; ";
    }
  }
  return faults;
}

TEST_F(DriveLocksTest, LinksInsideTheDirectoryAreReadAndLinksOutOfItAreNotFound) {
  EXPECT_EQ(link_faults(first, temp, elsewhere), "");
}

// The same where openat2 is refused, and every link is followed by the
// drive's own steps.
TEST_F(DriveLocksTest, LinksResolveAlikeWithoutOpenat2) {
  EXPECT_EXIT(
      {
        const bool refused = refuse_system_calls({SYS_openat2});
        const std::string faults = link_faults(first, temp, elsewhere);
        std::fprintf(stderr, "%s\n", faults.c_str());
        std::_Exit(refused && faults.empty() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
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
