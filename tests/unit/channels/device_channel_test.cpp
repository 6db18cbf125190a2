// Channels on the screen, the keyboard and the printers.

#include <gtest/gtest.h>

#include "channels_fixture.h"
#include "screen_text.h"

namespace cassette::testing {
namespace {

using DeviceChannelTest = ChannelsTest;

// The line end shows in the rows: without it "A" would follow "MIXTAPE" on row 1 and not stand on
// row 2.
TEST_F(DeviceChannelTest, ScreenLinesArePrintedWithALineEnd) {
  channels.open_for_output(1, "SCRN:X.lbl");
  channels.write_line(1, "MIXTAPE");
  channels.write_line(1, "A");
  channels.close_channel(1);
  EXPECT_EQ(row_text(console.screen(), 1), "MIXTAPE");
  EXPECT_EQ(row_text(console.screen(), 2), "A");
  // The name after "SCRN:" creates no file.
  EXPECT_EQ(drives.file_names().size(), 0u);
}

TEST_F(DeviceChannelTest, PrinterLinesGoToThePortAndClosingSendsNothing) {
  channels.open_for_output(1, "lpt3:X.lbl");
  channels.write_line(1, "MIXTAPE");
  channels.close_channel(1);
  // The comparison is exact, so an end mark sent at the close, as files on a drive get, would fail
  // here.
  EXPECT_EQ(printers.received(3), "MIXTAPE\r\n");
}

// A printer written in blocks shows a failed write at the line that made it.
TEST_F(DeviceChannelTest, APrinterLineIsFlushedSoThatItsFaultIsItsOwn) {
  channels.open_for_output(1, "LPT1:X.lbl");
  // The fault waits in the flush, so it reaches the caller of write_line only if that call flushes
  // the line itself.
  printers.fail_next_flush(1);
  EXPECT_EQ(error_of([&] { channels.write_line(1, "MIXTAPE"); }), error_code::device_fault);
}

TEST_F(DeviceChannelTest, KeyboardFieldsEndAtACarriageReturnWithoutWaiting) {
  // One typed line gives three fields: the comma ends "ab", the quotes protect the comma in "c,d",
  // and the carriage return ends "e".
  host.keyboard.type("  ab,\"c,d\" e\r");
  channels.open_for_input(2, "KYBD:X.lbl");
  EXPECT_EQ(channels.read_text_field(2), "ab");
  EXPECT_EQ(channels.read_text_field(2), "c,d");
  EXPECT_EQ(channels.read_text_field(2), "e");
  // The whole script is used up, and the last field returned without asking for a key after the
  // carriage return.
  EXPECT_TRUE(host.keyboard.script_done());
  // Row 1 stays empty because keys read through a channel are not echoed.
  EXPECT_EQ(row_text(console.screen(), 1), "");
}

TEST_F(DeviceChannelTest, KeyboardPassesOverExtendedKeys) {
  // The extended key stands between two letters, so it must neither add a byte nor end the field.
  host.keyboard.type("a").extended(59).type("b\r");
  channels.open_for_input(2, "KYBD:X.lbl");
  EXPECT_EQ(channels.read_text_field(2), "ab");
}

TEST_F(DeviceChannelTest, KeyboardCtrlZEndsTheData) {
  // No byte comes before the mark, so there is no field to return and the read raises an error.
  host.keyboard.key(0x1A);
  channels.open_for_input(2, "KYBD:X.lbl");
  EXPECT_EQ(error_of([&] { channels.read_text_field(2); }), 62);
}

TEST_F(DeviceChannelTest, KeyboardBreakStopsTheRun) {
  // The break comes in the middle of a field; the two letters already typed are not returned,
  // because the exception leaves the read.
  host.keyboard.type("ab").press_break();
  channels.open_for_input(2, "KYBD:X.lbl");
  EXPECT_THROW(channels.read_text_field(2), BreakStop);
}

}  // namespace
}  // namespace cassette::testing
