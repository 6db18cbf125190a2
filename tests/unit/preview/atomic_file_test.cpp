/*
 * Checks that output is written under another name and reaches its own name only at commit. Each
 * test gets an empty directory from SetUp, so entries() also counts whatever temporary file a test
 * leaves in it. Dropping the object without a commit must leave an earlier file as it was, and
 * failures must surface as ToolError, either from the constructor or from commit().
 */
#include "output/atomic_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "output/tool_error.h"

namespace cassette::preview::testing {
namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name keeps apart the directories of tests that run at the same time with one
    // seed.
    directory_ =
        fs::temp_directory_path() /
        ("preview-atomic-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Leftovers of a run that broke off would upset entries().
    fs::remove_all(directory_);
    fs::create_directories(directory_);
  }
  void TearDown() override { fs::remove_all(directory_); }

  std::string path(const char* name) const { return (directory_ / name).string(); }
  std::size_t entries() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(directory_), {}));
  }
  static std::string contents(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static void write(output::AtomicFile& file, std::string_view text) {
    file.write({reinterpret_cast<const unsigned char*>(text.data()), text.size()});
  }

  fs::path directory_;
};

TEST_F(AtomicFileTest, AppearsWhenCommitted) {
  output::AtomicFile file(path("out.pdf"));
  write(file, "new");
  EXPECT_FALSE(fs::exists(path("out.pdf")));
  file.commit();
  EXPECT_EQ(contents(path("out.pdf")), "new");
  EXPECT_EQ(entries(), 1u);
}

TEST_F(AtomicFileTest, LeavesNothingAndSpoilsNothingWhenNotCommitted) {
  std::ofstream(path("out.pdf")) << "old";
  {
    output::AtomicFile file(path("out.pdf"));
    write(file, "half");
  }
  EXPECT_EQ(contents(path("out.pdf")), "old");
  EXPECT_EQ(entries(), 1u);
}

TEST_F(AtomicFileTest, ReportsWhatCannotBeWritten) {
  EXPECT_THROW(output::AtomicFile(path("missing/out.pdf")), output::ToolError);
  // A directory in the file's place does not stop the constructor; the failure comes only when
  // commit() tries to put the file there.
  fs::create_directory(path("taken"));
  output::AtomicFile file(path("taken"));
  EXPECT_THROW(file.commit(), output::ToolError);
}

}  // namespace
}  // namespace cassette::preview::testing
