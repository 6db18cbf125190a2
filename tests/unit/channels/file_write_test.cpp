// The bytes that writing a line and closing the channel put into a file.

#include <gtest/gtest.h>

#include "channels_fixture.h"

namespace cassette::testing {
namespace {

using FileWriteTest = ChannelsTest;

// Pins file output down to the byte. Text gathers in a 128-byte record that goes to the drive once
// it is full, and closing adds the end mark 0x1A and sends the last record whole. The tests write
// through the fixture or an open channel, then compare what the drive holds.
TEST_F(FileWriteTest, OneLineIsItsBytesLineEndEndMarkAndZeroFiller) {
  write_file("AB.lbl", {"AB"});
  EXPECT_EQ(drives.file_bytes("AB.lbl"), padded_record("AB\r\n\x1A"));
}

TEST_F(FileWriteTest, AnEmptyLineIsItsLineEnd) {
  write_file("E.lbl", {""});
  EXPECT_EQ(drives.file_bytes("E.lbl"), padded_record("\r\n\x1A"));
}

TEST_F(FileWriteTest, TheLastRecordKeepsTheTailOfTheRecordBefore) {
  Text line(127, 'x');
  for (int i = 0; i < 127; ++i) {
    // Neighbouring characters differ, so a leftover tail shifted by one byte would show.
    line[i] = static_cast<char>('0' + i % 64);
  }
  // The line and its CR fill record 0 (127 + 1 = 128). LF and the end mark overwrite two bytes of
  // the next, and the other 126 stay from record 0.
  write_file("LONG.lbl", {line});
  const std::string record_0 = line + "\r";
  EXPECT_EQ(drives.file_bytes("LONG.lbl"), record_0 + "\n\x1A" + record_0.substr(2));
}

TEST_F(FileWriteTest, EveryByteGoesInUnchangedAndALongLineIsNotBroken) {
  Text line;
  for (int round = 0; round < 2; ++round) {
    for (int byte = 0; byte < 256; ++byte) {
      line += static_cast<char>(byte);
    }
  }
  write_file("ALL.lbl", {line, "end"});
  const std::string bytes = drives.file_bytes("ALL.lbl");
  // 512 + 2 + 3 + 2 + 1 = 520 bytes, rounded up to five records of 128.
  ASSERT_EQ(bytes.size(), 640u);
  EXPECT_EQ(bytes.substr(0, 520), line + "\r\nend\r\n\x1A");
}

TEST_F(FileWriteTest, ARecordReachesTheFileOnlyWhenFull) {
  channels.open_for_output(1, "PART.lbl");
  // 125 characters and CR LF make 127 bytes, one short of a record; the "b" completes it, and its
  // own line end stays behind.
  channels.write_line(1, Text(125, 'a'));
  EXPECT_EQ(drives.file_bytes("PART.lbl"), "");
  channels.write_line(1, "b");
  EXPECT_EQ(drives.file_bytes("PART.lbl"), Text(125, 'a') + "\r\nb");
}

TEST_F(FileWriteTest, OpeningForOutputEmptiesAnExistingFileAtOnce) {
  drives.put_file("OLD.lbl", padded_record("OLD\r\n\x1A"));
  channels.open_for_output(1, "OLD.lbl");
  EXPECT_EQ(drives.file_bytes("OLD.lbl"), "");
}

TEST_F(FileWriteTest, TheFileIsNamedAsStoredOnItsDrive) {
  write_file("b:Mix Tape.lbl", {"x"});
  // Without a dot in the first eight characters the name is cut: eight for the name, three for the
  // extension, the rest dropped.
  write_file("TWELVELETTER.lbl", {"x"});
  write_file("Q", {"x"});
  using Names = std::vector<std::pair<int, std::string>>;
  EXPECT_EQ(drives.file_names(), (Names{{0, "Q"}, {0, "TWELVELE.TTE"}, {2, "Mix Tape.lbl"}}));
}

}  // namespace
}  // namespace cassette::testing
