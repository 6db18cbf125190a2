// The bytes the printer channel sends, its column, and the port's faults.

#include <gtest/gtest.h>

#include "channels_fixture.h"

namespace cassette::testing {
namespace {

using PrinterChannelTest = ChannelsTest;

// Drives the printer channel against in-memory ports and compares the bytes that arrive. One table
// runs short scripts of writes and tabs to pin the 80-column rules, and a second maps port status
// flags to error numbers. The remaining tests cover absent ports, start-up and flushing, and show
// that the column belongs to the port, so direct printing and a channel opened on the same port
// move it together.
struct StepCase {
  const char* label;
  std::function<void(Channels&)> steps;
  std::string sent;
};

// Each case starts with a new fixture, so port 1 begins at column zero with nothing received.
class PrinterBytesTest : public ChannelsTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(PrinterBytesTest, Sends) {
  GetParam().steps(channels);
  EXPECT_EQ(printers.received(1), GetParam().sent);
}

// At namespace scope, so that the step lambda can use it without a capture.
const Text x100(100, 'x');

INSTANTIATE_TEST_SUITE_P(
    Columns, PrinterBytesTest,
    ::testing::Values(
        StepCase{"TextAndLineEnd",
                 [](Channels& c) {
                   c.printer_write("ABC");
                   c.printer_end_line();
                 },
                 "ABC\r\n"},
        StepCase{"LongTextAtColumnZeroWraps", [](Channels& c) { c.printer_write(x100); },
                 Text(80, 'x') + "\r\n" + Text(20, 'x')},
        StepCase{"TextThatDoesNotFitGoesOnANewLine",
                 [](Channels& c) {
                   c.printer_write(Text(40, 'a'));
                   // 40 + 50 would pass column 80, so the line end goes out first and the text
                   // stays in one piece.
                   c.printer_write(Text(50, 'b'));
                 },
                 Text(40, 'a') + "\r\n" + Text(50, 'b')},
        StepCase{"TextThatJustFits",
                 [](Channels& c) {
                   c.printer_write(Text(40, 'a'));
                   c.printer_write(Text(40, 'b'));
                   // The 80th character already sent a line end of its own; this call adds a
                   // second, which leaves an empty line.
                   c.printer_end_line();
                 },
                 Text(40, 'a') + Text(40, 'b') + "\r\n\r\n"},
        StepCase{"EmptyTextSendsNothing", [](Channels& c) { c.printer_write(""); }, ""},
        StepCase{"EscapeSequencePrintableBytesCount",
                 [](Channels& c) {
                   c.printer_write("\x1B\x43\x0B");
                   // Tab positions count from one, so 3 means two columns in. Of the three bytes
                   // before, only 0x43 is printable and counts, so one space is enough.
                   c.printer_tab_to(3);
                 },
                 "\x1B\x43\x0B "},
        StepCase{"ControlBytesDoNotCount",
                 [](Channels& c) {
                   c.printer_write("\x0C\x0F\x12\x01");
                   // Built by count, because a literal would end at the NUL.
                   c.printer_write(Text(1, '\0'));
                   // All 80 fit, followed at once by the wrap, which shows that the column was
                   // still zero after the control bytes.
                   c.printer_write(Text(80, 'y'));
                 },
                 "\x0C\x0F\x12\x01" + Text(1, '\0') + Text(80, 'y') + "\r\n"},
        StepCase{"HighBytesCount", [](Channels& c) { c.printer_write(Text(81, '\xDB')); },
                 Text(80, '\xDB') + "\r\n\xDB"},
        StepCase{"ColumnCarriesOverBetweenStatements",
                 [](Channels& c) {
                   c.printer_write("abc");
                   // 3 + 78 = 81, one too many for the line that "abc" began.
                   c.printer_write(Text(78, 'd'));
                 },
                 "abc\r\n" + Text(78, 'd')},
        StepCase{"TabPastTheColumnStartsANewLine",
                 [](Channels& c) {
                   c.printer_write("12345");
                   // Column 5 is past the target column 2, so a new line starts and two spaces
                   // lead to it.
                   c.printer_tab_to(3);
                 },
                 "12345\r\n  "},
        StepCase{"TabToTheColumnSendsNothing",
                 [](Channels& c) {
                   c.printer_write("12");
                   c.printer_tab_to(3);
                 },
                 "12"},
        StepCase{"TabBelowOneIsColumnZero",
                 [](Channels& c) {
                   c.printer_write("1");
                   // The target is taken as column zero; the head stands at column 1, so a line
                   // end is sent and no spaces.
                   c.printer_tab_to(-4);
                 },
                 "1\r\n"},
        StepCase{"TabWrapsAtTheWidth", [](Channels& c) { c.printer_tab_to(83); }, "  "}),
    [](const auto& info) { return info.param.label; });

// An expected value of 0 means that the write raises nothing and all six bytes go out.
struct FlagCase {
  const char* label;
  PrinterStatus flags;
  int expected;
};

class PrinterFlagTest : public ChannelsTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(PrinterFlagTest, GiveTheirReportWithTheBytesBeforeSent) {
  // Three bytes get through and the fourth meets the flags. Paper out matters only together with
  // the error flag, and the error flag outranks a time-out.
  printers.fail_at(1, 3, GetParam().flags);
  EXPECT_EQ(error_of([&] { channels.printer_write("ABCDEF"); }), GetParam().expected);
  EXPECT_EQ(printers.received(1), GetParam().expected == 0 ? "ABCDEF" : "ABC");
}

INSTANTIATE_TEST_SUITE_P(
    Flags, PrinterFlagTest,
    ::testing::Values(FlagCase{"PaperOutAndError", {.paper_out = true, .error = true}, 27},
                      FlagCase{"Error", {.error = true}, 25},
                      FlagCase{"ErrorAndTimeOut", {.error = true, .time_out = true}, 25},
                      FlagCase{"TimeOut", {.time_out = true}, 24},
                      FlagCase{"PaperOutAlone", {.paper_out = true}, 0}),
    [](const auto& info) { return info.param.label; });

TEST_F(PrinterChannelTest, TheLineFeedAfterACarriageReturnCanFail) {
  // The CR is byte 0 and gets through; the LF is byte 1 and fails.
  printers.fail_at(1, 1, {.time_out = true});
  EXPECT_EQ(error_of([&] { channels.printer_end_line(); }), 24);
  EXPECT_EQ(printers.received(1), "\r");
}

TEST_F(PrinterChannelTest, AnAbsentPortFailsAtItsFirstByte) {
  printers.set_absent(1);
  // Neither an empty text nor a tab to the current column sends a byte, so neither notices the
  // missing port.
  channels.printer_write("");
  channels.printer_tab_to(1);
  EXPECT_EQ(error_of([&] { channels.printer_write("A"); }), 68);
  EXPECT_EQ(error_of([&] { channels.printer_end_line(); }), 68);
}

// Not with the fixture: the port must be absent before the program starts.
TEST(PrinterStart, InitialisesEachPresentPortOnce) {
  ConsoleHost host;
  MemoryDrives drives;
  MemoryPrinterPorts printers;
  printers.set_absent(2);
  const WiredProgram program(host.parts(drives, printers));
  EXPECT_EQ(printers.initialise_count(1), 1);
  EXPECT_EQ(printers.initialise_count(2), 0);
  // The absent second port does not keep the third from being set up.
  EXPECT_EQ(printers.initialise_count(3), 1);
}

TEST_F(PrinterChannelTest, APrinterChannelSharesThePortsColumn) {
  channels.printer_write(Text(40, 'a'));
  channels.open_for_output(1, "LPT1:P.lbl");
  // The channel finds the column at 40 from the direct write, so 50 more characters need a new
  // line first.
  channels.write_line(1, Text(50, 'b'));
  channels.printer_write("c");
  channels.close_channel(1);
  EXPECT_EQ(printers.received(1), Text(40, 'a') + "\r\n" + Text(50, 'b') + "\r\nc");
}

TEST_F(PrinterChannelTest, EachPortHasItsOwnColumn) {
  channels.printer_write(Text(60, 'a'));
  channels.open_for_output(2, "LPT2:P.lbl");
  channels.write_line(2, Text(30, 'b'));
  // With a shared column, 60 + 30 would have wrapped before the text.
  EXPECT_EQ(printers.received(2), Text(30, 'b') + "\r\n");
  channels.printer_write(Text(20, 'c'));
  // Port 1 is still at 60 despite the line end on port 2: 20 more reach 80 and bring the wrap.
  EXPECT_EQ(printers.received(1), Text(60, 'a') + Text(20, 'c') + "\r\n");
}

TEST_F(PrinterChannelTest, FlushingReachesEveryPortAndRaisesTheFirstFailure) {
  printers.fail_next_flush(1);
  EXPECT_EQ(error_of([&] { channels.flush_printers(); }), 25);
  // The failure on port 1 is raised only after the other two ports have been flushed as well.
  EXPECT_EQ(printers.flushes(1).size(), 1u);
  EXPECT_EQ(printers.flushes(2).size(), 1u);
  EXPECT_EQ(printers.flushes(3).size(), 1u);
  EXPECT_EQ(error_of([&] { channels.flush_printers(); }), 0);
}

}  // namespace
}  // namespace cassette::testing
