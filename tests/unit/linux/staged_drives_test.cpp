// Files written as one set on the Linux drives: nothing of them shows until the commit, which
// puts all of them in place or none, and a failure or a kill leaves every name as it was.

#include "platform/linux/staged_drives.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "temp_directory.h"

namespace cassette::testing {
namespace {

namespace fs = std::filesystem;

FileIdentity label(std::string_view name) {
  FileIdentity file{1, {}, {'l', 'b', 'l'}};
  file.name.fill(' ');
  std::ranges::copy(name, file.name.begin());
  return file;
}

class StagedDrivesTest : public ::testing::Test {
 protected:
  LinuxDrives::DriveDirectories drive_a() const {
    LinuxDrives::DriveDirectories all;
    all[0] = temp.path().string();
    return all;
  }

  // Stages the file with one record of the letter, as the channels write it.
  void stage(const FileIdentity& file, char letter) {
    ASSERT_EQ(staged.remove(file), DriveStatus::ok);
    const OpenResult created = staged.create(file);
    ASSERT_EQ(created.status, DriveStatus::ok);
    Record record;
    record.fill(static_cast<std::uint8_t>(letter));
    ASSERT_EQ(staged.write_record(created.handle, 0, record), DriveStatus::ok);
    ASSERT_EQ(staged.close(created.handle), DriveStatus::ok);
  }

  // Every name in the directory, hidden ones too.
  std::set<std::string> names() const {
    std::set<std::string> all;
    for (const auto& entry : fs::directory_iterator(temp.path())) {
      all.insert(entry.path().filename().string());
    }
    return all;
  }

  std::string contents(const std::string& name) const { return read_file(temp.file(name)); }

  TempDirectory temp;
  LinuxDrives drives{drive_a()};
  StagedDrives staged{drives};
};

TEST_F(StagedDrivesTest, TheFilesShowOnlyAtTheCommitAllTogether) {
  write_file(temp.file("OLD.lbl"), "old");
  stage(label("OLD"), 'a');
  stage(label("NEW"), 'b');
  EXPECT_EQ(names(), std::set<std::string>{"OLD.lbl"});
  EXPECT_EQ(contents("OLD.lbl"), "old");
  EXPECT_TRUE(staged.commit(true).done());
  EXPECT_EQ(names(), (std::set<std::string>{"NEW.lbl", "OLD.lbl"}));
  EXPECT_EQ(contents("OLD.lbl"), std::string(128, 'a'));
  EXPECT_EQ(contents("NEW.lbl"), std::string(128, 'b'));
}

TEST_F(StagedDrivesTest, WhatStandsInTheWayOfOneFileKeepsEveryNameAsItWas) {
  write_file(temp.file("SIDEA.lbl"), "old A");
  fs::create_directory(temp.path() / "SIDEB.lbl");
  fs::create_symlink("nowhere", temp.path() / "LINK.lbl");
  const struct {
    const char* first;  // put in place before the second fails, then taken back
    const char* name;
    bool replace;
    NameHolder in_the_way;
  } cases[] = {
      {"SIDEA", "SIDEB", true, NameHolder::not_a_file},
      {"FRESH", "SIDEB", false, NameHolder::not_a_file},
      // A link that leads nowhere still takes the name.
      {"FRESH", "LINK", false, NameHolder::file},
  };
  for (const auto& [first, name, replace, in_the_way] : cases) {
    stage(label(first), 'a');
    stage(label(name), 'b');
    const FileStaging::Commit commit = staged.commit(replace);
    EXPECT_EQ(commit.in_the_way, in_the_way) << name;
    EXPECT_EQ(commit.file, label(name)) << name;
    EXPECT_EQ(names(), (std::set<std::string>{"LINK.lbl", "SIDEA.lbl", "SIDEB.lbl"})) << name;
    EXPECT_EQ(contents("SIDEA.lbl"), "old A") << name;
  }
  EXPECT_EQ(fs::read_symlink(temp.path() / "LINK.lbl"), "nowhere");
}

TEST_F(StagedDrivesTest, NothingIsReplacedWithoutLeaveAndALinkIsReplacedNotFollowed) {
  write_file(temp.file("KEPT.lbl"), "kept");
  fs::create_symlink("target.lbl", temp.path() / "LINK.lbl");
  for (const char* name : {"KEPT", "LINK"}) {
    EXPECT_EQ(staged.look_at(label(name)).holder, NameHolder::file) << name;
    stage(label(name), 'x');
    EXPECT_EQ(staged.commit(false).in_the_way, NameHolder::file) << name;
  }
  EXPECT_EQ(contents("KEPT.lbl"), "kept");
  EXPECT_EQ(staged.look_at(label("FREE")).holder, NameHolder::nothing);
  stage(label("LINK"), 'l');
  ASSERT_TRUE(staged.commit(true).done());
  EXPECT_FALSE(fs::is_symlink(temp.path() / "LINK.lbl"));
  EXPECT_EQ(contents("LINK.lbl"), std::string(128, 'l'));
  EXPECT_EQ(names(), (std::set<std::string>{"KEPT.lbl", "LINK.lbl"}));
}

TEST_F(StagedDrivesTest, DiscardedFilesLeaveNothingAndTheReadsGoOn) {
  write_file(temp.file("READ.lbl"), std::string(200, 'r'));
  stage(label("GONE"), 'g');
  staged.discard();
  EXPECT_TRUE(staged.commit(true).done());
  EXPECT_EQ(names(), std::set<std::string>{"READ.lbl"});
  const OpenResult opened = staged.open(label("READ"));
  ASSERT_EQ(opened.status, DriveStatus::ok);
  Record record;
  EXPECT_EQ(staged.read_record(opened.handle, 1, record).length, 72);
  EXPECT_EQ(staged.close(opened.handle), DriveStatus::ok);
}

// SIGKILL in the middle of the writing, or between the files' completion and the commit. Where
// the file system makes files without a name, not even a hidden one is left.
TEST_F(StagedDrivesTest, AKillAtAnyStepLeavesTheNamesAsTheyWere) {
  write_file(temp.file("SIDEA.lbl"), "old A");
  const int unnamed = open(temp.path().c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (unnamed >= 0) {
    close(unnamed);
  }
  for (int step = 0; step < 3; ++step) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const OpenResult created = staged.create(label("SIDEA"));
      Record record{};
      staged.write_record(created.handle, 0, record);
      if (step == 0) {
        kill(getpid(), SIGKILL);
      }
      staged.close(created.handle);
      staged.create(label("SIDEB"));
      if (step == 1) {
        kill(getpid(), SIGKILL);
      }
      staged.remove(label("SIDEB"));
      kill(getpid(), SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << step;
    std::set<std::string> shown = names();
    std::erase_if(shown, [&](const std::string& name) { return unnamed < 0 && name[0] == '.'; });
    EXPECT_EQ(shown, std::set<std::string>{"SIDEA.lbl"}) << step;
    EXPECT_EQ(contents("SIDEA.lbl"), "old A") << step;
  }
}

}  // namespace
}  // namespace cassette::testing
