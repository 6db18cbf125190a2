// Every drive failure gives its report and loses nothing already written.

#include <gtest/gtest.h>

#include "channels_fixture.h"

namespace cassette::testing {
namespace {

// The bytes of three lines that fill three records.
const std::string three_lines =
    Text(100, 'a') + "\r\n" + Text(100, 'b') + "\r\n" + Text(100, 'c') + "\r\n";

// The file that a stream of bytes gives, record by record, each record
// keeping the tail of the one before.
std::string file_of(const std::string& stream) {
  std::string file;
  std::string buffer(128, '\0');
  std::size_t fill = 0;
  for (const char c : stream) {
    if (fill == 128) {
      file += buffer;
      fill = 0;
    }
    buffer[fill++] = c;
  }
  return file + buffer;
}

struct FaultCase {
  const char* label;
  DriveOperation operation;
  int nth;
  DriveStatus status;
  int expected;
};

// Opening: the report, no channel left and no handle open.
class OpenFaultTest : public ChannelsTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(OpenFaultTest, LeavesNoChannel) {
  drives.put_file("OLD.lbl", padded_record("old\r\n\x1A"));
  drives.fail_at(GetParam().operation, GetParam().nth, GetParam().status);
  const bool output = GetParam().operation == DriveOperation::remove ||
                      GetParam().operation == DriveOperation::create;
  EXPECT_EQ(error_of([&] {
              output ? channels.open_for_output(1, "OLD.lbl")
                     : channels.open_for_input(1, "OLD.lbl");
            }),
            GetParam().expected);
  EXPECT_EQ(drives.open_handle_count(), 0);
  EXPECT_EQ(error_of([&] { channels.write_line(1, "x"); }), 52);
  if (GetParam().operation == DriveOperation::remove) {
    EXPECT_EQ(drives.file_bytes("OLD.lbl"), padded_record("old\r\n\x1A"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Statuses, OpenFaultTest,
    ::testing::Values(
        FaultCase{"RemoveWriteProtected", DriveOperation::remove, 1, DriveStatus::write_protected,
                  70},
        FaultCase{"RemoveNotReady", DriveOperation::remove, 1, DriveStatus::not_ready, 71},
        FaultCase{"CreateNoEntry", DriveOperation::create, 1, DriveStatus::too_many_files, 67},
        FaultCase{"CreateMediaError", DriveOperation::create, 1, DriveStatus::media_error, 72},
        FaultCase{"OpenNotFound", DriveOperation::open, 1, DriveStatus::not_found, 53},
        FaultCase{"OpenTooMany", DriveOperation::open, 1, DriveStatus::too_many_files, 67},
        FaultCase{"OpenNotReady", DriveOperation::open, 1, DriveStatus::not_ready, 71},
        FaultCase{"FirstReadMediaError", DriveOperation::read, 1, DriveStatus::media_error, 72}),
    [](const auto& info) { return info.param.label; });

// Writing three records: "Disk full" closes the file at once with the
// records before it; after any other failure the channel stays, and the end
// of the run closes the file with what was written and the end mark.
struct WriteFaultCase {
  const char* label;
  DriveOperation operation;
  int nth;
  DriveStatus status;
  int expected;
  std::string file;
};

class WriteFaultTest : public ChannelsTest, public ::testing::WithParamInterface<WriteFaultCase> {};

TEST_P(WriteFaultTest, KeepsWhatWasWritten) {
  drives.fail_at(GetParam().operation, GetParam().nth, GetParam().status);
  EXPECT_EQ(error_of([&] {
              channels.open_for_output(1, "NEW.lbl");
              channels.write_line(1, three_lines.substr(0, 100));
              channels.write_line(1, three_lines.substr(102, 100));
              channels.write_line(1, three_lines.substr(204, 100));
              channels.close_channel(1);
            }),
            GetParam().expected);
  channels.close_all_channels();
  EXPECT_EQ(drives.open_handle_count(), 0);
  EXPECT_EQ(drives.file_bytes("NEW.lbl"), GetParam().file);
}

INSTANTIATE_TEST_SUITE_P(
    Statuses, WriteFaultTest,
    ::testing::Values(WriteFaultCase{"DiskFullAtTheFirstRecord", DriveOperation::write, 1,
                                     DriveStatus::disk_full, 61, ""},
                      WriteFaultCase{"DiskFullAtTheSecondRecord", DriveOperation::write, 2,
                                     DriveStatus::disk_full, 61, three_lines.substr(0, 128)},
                      WriteFaultCase{"DiskFullAtTheClose", DriveOperation::write, 3,
                                     DriveStatus::disk_full, 61, three_lines.substr(0, 256)},
                      WriteFaultCase{"IoErrorAtARecord", DriveOperation::write, 2,
                                     DriveStatus::io_error, 57,
                                     file_of(three_lines.substr(0, 256) + "\x1A")},
                      WriteFaultCase{"WriteProtectedAtARecord", DriveOperation::write, 1,
                                     DriveStatus::write_protected, 70,
                                     file_of(three_lines.substr(0, 128) + "\x1A")},
                      WriteFaultCase{"NotReadyAtTheClose", DriveOperation::write, 3,
                                     DriveStatus::not_ready, 71, file_of(three_lines + "\x1A")},
                      WriteFaultCase{"MediaErrorClosing", DriveOperation::close, 1,
                                     DriveStatus::media_error, 72, file_of(three_lines + "\x1A")}),
    [](const auto& info) { return info.param.label; });

TEST_F(ChannelsTest, DiskFullRemovesTheChannelBeforeTheReport) {
  drives.fail_at(DriveOperation::write, 2, DriveStatus::disk_full);
  channels.open_for_output(1, "NEW.lbl");
  channels.write_line(1, Text(200, 'a'));
  EXPECT_EQ(error_of([&] { channels.write_line(1, Text(100, 'b')); }), 61);
  EXPECT_EQ(drives.open_handle_count(), 0);
  EXPECT_EQ(error_of([&] { channels.write_line(1, "x"); }), 52);
  const int operations = drives.operation_count();
  channels.close_all_channels();
  EXPECT_EQ(drives.operation_count(), operations);
  EXPECT_EQ(drives.file_bytes("NEW.lbl"), Text(128, 'a'));
}

TEST_F(ChannelsTest, AFailedRecordIsWrittenAtTheEndWithTheEndMark) {
  drives.fail_at(DriveOperation::write, 1, DriveStatus::io_error);
  channels.open_for_output(1, "NEW.lbl");
  channels.write_line(1, Text(126, 'a'));
  EXPECT_EQ(error_of([&] { channels.write_line(1, "bc"); }), 57);
  channels.close_all_channels();
  // The byte that found the full buffer and the rest of its line are lost.
  EXPECT_EQ(drives.file_bytes("NEW.lbl"), Text(126, 'a') + "\r\n\x1A" + Text(125, 'a') + "\r\n");
}

TEST_F(ChannelsTest, AReadFailureGivesItsReport) {
  drives.put_file("TWO.lbl", Text(200, 'a') + "\r\n\x1A");
  drives.fail_at(DriveOperation::read, 2, DriveStatus::media_error);
  channels.open_for_input(2, "TWO.lbl");
  EXPECT_EQ(error_of([&] { channels.read_text_field(2); }), 72);
}

// At the end of the run every channel is closed, the most recent first, and
// a failure does not stop the others.
TEST_F(ChannelsTest, ClosingAllGoesOnPastAFailureMostRecentFirst) {
  channels.open_for_output(1, "FIRST.lbl");
  channels.write_line(1, "one");
  channels.open_for_output(2, "SECOND.lbl");
  channels.write_line(2, "two");
  channels.open_for_input(3, "FIRST.lbl");
  // The next write is the last record of the most recently opened output.
  drives.fail_at(drives.operation_count() + 2, DriveStatus::disk_full);
  channels.close_all_channels();
  EXPECT_EQ(drives.open_handle_count(), 0);
  EXPECT_EQ(drives.file_bytes("SECOND.lbl"), "");
  EXPECT_EQ(drives.file_bytes("FIRST.lbl"), padded_record("one\r\n\x1A"));
  EXPECT_EQ(error_of([&] { channels.write_line(1, "x"); }), 52);
}

TEST_F(ChannelsTest, ClosingAllDropsAChannelWhoseCloseFails) {
  channels.open_for_output(1, "A.lbl");
  drives.fail_at(DriveOperation::write, 1, DriveStatus::io_error);
  drives.fail_at(DriveOperation::close, 1, DriveStatus::io_error);
  channels.close_all_channels();
  EXPECT_EQ(drives.open_handle_count(), 0);
  EXPECT_EQ(error_of([&] { channels.write_line(1, "x"); }), 52);
}

}  // namespace
}  // namespace cassette::testing
