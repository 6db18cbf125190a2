// The bytes the printer channel sends, its column, and the port's faults.

#include <gtest/gtest.h>

#include "channels_fixture.h"

namespace cassette::testing {
namespace {

using PrinterChannelTest = ChannelsTest;

// The steps run on a fresh program, so each case starts with port 1 at column 0.
struct StepCase {
  const char* label;
  std::function<void(Channels&)> steps;
  std::string sent;
};

class PrinterBytesTest : public ChannelsTest, public ::testing::WithParamInterface<StepCase> {};

// The whole stream is compared, so a line break sent too early, too late or twice fails the case.
TEST_P(PrinterBytesTest, Sends) {
  GetParam().steps(channels);
  EXPECT_EQ(printers.received(1), GetParam().sent);
}

// At namespace scope, so that the lambdas below can use it without a capture.
const Text x100(100, 'x');

// The column counts from 0 and the line is 80 wide. Text that would pass the width starts a new
// line first, unless the column is already 0. Filling the last column sends a line end at once.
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
                   // 40 + 50 is more than 80, so the line end goes before the b's and they stay
                   // together.
                   c.printer_write(Text(40, 'a'));
                   c.printer_write(Text(50, 'b'));
                 },
                 Text(40, 'a') + "\r\n" + Text(50, 'b')},
        StepCase{"TextThatJustFits",
                 [](Channels& c) {
                   // 40 + 40 fills the line exactly, which sends one line end; printer_end_line
                   // then adds its own, leaving an empty line.
                   c.printer_write(Text(40, 'a'));
                   c.printer_write(Text(40, 'b'));
                   c.printer_end_line();
                 },
                 Text(40, 'a') + Text(40, 'b') + "\r\n\r\n"},
        StepCase{"EmptyTextSendsNothing", [](Channels& c) { c.printer_write(""); }, ""},
        StepCase{"EscapeSequencePrintableBytesCount",
                 [](Channels& c) {
                   // Of the three bytes only 0x43 is printable, so the column is 1. Tab position 3
                   // is column 2, one space further.
                   c.printer_write("\x1B\x43\x0B");
                   c.printer_tab_to(3);
                 },
                 "\x1B\x43\x0B "},
        StepCase{"ControlBytesDoNotCount",
                 [](Channels& c) {
                   // Had any of these bytes or the zero byte counted, the 80 y's would no longer
                   // fit and a line end would come before them.
                   c.printer_write("\x0C\x0F\x12\x01");
                   c.printer_write(Text(1, '\0'));
                   c.printer_write(Text(80, 'y'));
                 },
                 "\x0C\x0F\x12\x01" + Text(1, '\0') + Text(80, 'y') + "\r\n"},
        StepCase{"HighBytesCount", [](Channels& c) { c.printer_write(Text(81, '\xDB')); },
                 Text(80, '\xDB') + "\r\n\xDB"},
        StepCase{"ColumnCarriesOverBetweenStatements",
                 [](Channels& c) {
                   // 3 + 78 is 81, one too many, so the second text starts a new line.
                   c.printer_write("abc");
                   c.printer_write(Text(78, 'd'));
                 },
                 "abc\r\n" + Text(78, 'd')},
        StepCase{"TabPastTheColumnStartsANewLine",
                 [](Channels& c) {
                   // The column is 5, already past column 2, so the tab ends the line and sends
                   // two spaces.
                   c.printer_write("12345");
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
                   // Positions below 1 are taken as 1. The column is 1, so reaching column 0 needs
                   // a new line. The last case shows the other end: 83 is taken as 83 - 80 = 3,
                   // which gives two spaces.
                   c.printer_write("1");
                   c.printer_tab_to(-4);
                 },
                 "1\r\n"},
        StepCase{"TabWrapsAtTheWidth", [](Channels& c) { c.printer_tab_to(83); }, "  "}),
    [](const auto& info) { return info.param.label; });

// An expected report of 0 means that the write goes through without an error.
struct FlagCase {
  const char* label;
  PrinterStatus flags;
  int expected;
};

class PrinterFlagTest : public ChannelsTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(PrinterFlagTest, GiveTheirReportWithTheBytesBeforeSent) {
  // The flags come with the third byte, which still counts as received. That is why a failing
  // write leaves "ABC" and not "AB".
  printers.fail_at(1, 3, GetParam().flags);
  EXPECT_EQ(error_of([&] { channels.printer_write("ABCDEF"); }), GetParam().expected);
  EXPECT_EQ(printers.received(1), GetParam().expected == 0 ? "ABCDEF" : "ABC");
}

// Error outranks time out, and paper out changes the report only together with error: 27 instead
// of 25. Paper out alone does not stop the write.
INSTANTIATE_TEST_SUITE_P(
    Flags, PrinterFlagTest,
    ::testing::Values(FlagCase{"PaperOutAndError", {.paper_out = true, .error = true}, 27},
                      FlagCase{"Error", {.error = true}, 25},
                      FlagCase{"ErrorAndTimeOut", {.error = true, .time_out = true}, 25},
                      FlagCase{"TimeOut", {.time_out = true}, 24},
                      FlagCase{"PaperOutAlone", {.paper_out = true}, 0}),
    [](const auto& info) { return info.param.label; });

TEST_F(PrinterChannelTest, TheLineFeedAfterACarriageReturnCanFail) {
  // The fault comes with the carriage return, so the line feed is not sent after it.
  printers.fail_at(1, 1, {.time_out = true});
  EXPECT_EQ(error_of([&] { channels.printer_end_line(); }), 24);
  EXPECT_EQ(printers.received(1), "\r");
}

TEST_F(PrinterChannelTest, AnAbsentPortFailsAtItsFirstByte) {
  printers.set_absent(1);
  // Empty text and a tab to the present column send no byte, so they pass even on an absent port.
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
  // Constructing the program initialises the ports, so port 2 has to be made absent above.
  const WiredProgram program(host.parts(drives, printers));
  EXPECT_EQ(printers.initialise_count(1), 1);
  EXPECT_EQ(printers.initialise_count(2), 0);
  EXPECT_EQ(printers.initialise_count(3), 1);
}

TEST_F(PrinterChannelTest, APrinterChannelSharesThePortsColumn) {
  channels.printer_write(Text(40, 'a'));
  channels.open_for_output(1, "LPT1:P.lbl");
  // The port is at column 40 and 40 + 50 passes the width, so a line end comes first. A column
  // kept by the channel itself would start at 0 and send none.
  channels.write_line(1, Text(50, 'b'));
  channels.printer_write("c");
  channels.close_channel(1);
  EXPECT_EQ(printers.received(1), Text(40, 'a') + "\r\n" + Text(50, 'b') + "\r\nc");
}

TEST_F(PrinterChannelTest, EachPortHasItsOwnColumn) {
  channels.printer_write(Text(60, 'a'));
  channels.open_for_output(2, "LPT2:P.lbl");
  // With one column for both ports, 60 + 30 would force a line end before the b's.
  channels.write_line(2, Text(30, 'b'));
  EXPECT_EQ(printers.received(2), Text(30, 'b') + "\r\n");
  // Port 1 is still at 60, so 20 more fill the line and send its end. The line end on port 2 has
  // not set this column back.
  channels.printer_write(Text(20, 'c'));
  EXPECT_EQ(printers.received(1), Text(60, 'a') + Text(20, 'c') + "\r\n");
}

TEST_F(PrinterChannelTest, FlushingReachesEveryPortAndRaisesTheFirstFailure) {
  printers.fail_next_flush(1);
  // The failure on port 1 is raised only after ports 2 and 3 have been flushed as well. It applies
  // to one flush, so the second call below succeeds.
  EXPECT_EQ(error_of([&] { channels.flush_printers(); }), 25);
  EXPECT_EQ(printers.flushes(1).size(), 1u);
  EXPECT_EQ(printers.flushes(2).size(), 1u);
  EXPECT_EQ(printers.flushes(3).size(), 1u);
  EXPECT_EQ(error_of([&] { channels.flush_printers(); }), 0);
}

// A printout whose copies are sent with printer_copy: each copy's bytes, and
// how often its emit ran.
struct CopyCase {
  const char* label;
  Text before;  // sent first, so that the first copy starts at its column
  std::function<void(Channels&)> emit;
  int emitted;  // of 4 copies
};

class PrinterCopyTest : public ChannelsTest, public ::testing::WithParamInterface<CopyCase> {};

// The copies are the bytes that emit itself sends each time, however the
// column stands; emit runs again only when a copy starts at another column.
TEST_P(PrinterCopyTest, SendsWhatEmitSends) {
  const CopyCase& copies = GetParam();
  // A second program with its own printers runs emit for every copy, and its output is the measure
  // for the copies.
  ProgramHost emitted_each_time;
  emitted_each_time.channels.printer_write(copies.before);
  channels.printer_write(copies.before);
  PrinterCopy copy;
  int emitted = 0;
  for (int i = 0; i < 4; ++i) {
    copies.emit(emitted_each_time.channels);
    channels.printer_copy(copy, [&] {
      ++emitted;
      copies.emit(channels);
    });
    // Compared after each copy, so a mismatch names the copy that caused it.
    EXPECT_EQ(printers.received(1), emitted_each_time.printers.received(1)) << i;
  }
  EXPECT_EQ(emitted, copies.emitted);
  // Bytes alone do not show the column the copies left. This text does where it no longer fits:
  // after NeverBack the column is 60, so both programs must break the line.
  channels.printer_write(Text(50, 'z'));
  emitted_each_time.channels.printer_write(Text(50, 'z'));
  EXPECT_EQ(printers.received(1), emitted_each_time.printers.received(1)) << "after";
}

INSTANTIATE_TEST_SUITE_P(
    Copies, PrinterCopyTest,
    ::testing::Values(CopyCase{"BackToTheirColumn", "C",
                               [](Channels& c) {
                                 // The first copy starts at column 1, after the "C", and ends at
                                 // column 2. The second starts at 2, so emit runs again and ends
                                 // at 2 once more. The third and fourth can then be sent again,
                                 // which makes two runs.
                                 c.printer_write("\x1B\x45");
                                 c.printer_write(Text(100, 'x'));
                                 c.printer_end_line();
                                 c.printer_tab_to(3);
                                 c.printer_write("\x0C");
                               },
                               2},
                      CopyCase{"AtColumnZero", "",
                               [](Channels& c) {
                                 // Each copy starts and ends at column 0, so one run serves all
                                 // four. In NeverBack the copies start at 0, 30, 60 and 30: the
                                 // fourth starts where the second did, yet emit runs, since only
                                 // the latest run is kept. Empty shows that a run which sent
                                 // nothing still counts as kept.
                                 c.printer_write("ABC");
                                 c.printer_end_line();
                               },
                               1},
                      CopyCase{"NeverBack", "", [](Channels& c) { c.printer_write(Text(30, 'y')); },
                               4},
                      CopyCase{"Empty", "", [](Channels&) {}, 1}),
    [](const auto& info) { return info.param.label; });

// Port 1 is back at column 0 after each copy, which would otherwise allow sending it again. The
// bytes for port 2 rule that out, so emit has to run all three times.
TEST_F(PrinterChannelTest, ACopyThatReachesAnotherPortIsEmittedEachTime) {
  PrinterCopy copy;
  int emitted = 0;
  for (int i = 0; i < 3; ++i) {
    channels.printer_copy(copy, [&] {
      ++emitted;
      channels.printer_write("A");
      channels.open_for_output(1, "LPT2:P.lbl");
      channels.write_line(1, "B");
      channels.close_channel(1);
      channels.printer_end_line();
    });
  }
  EXPECT_EQ(emitted, 3);
  EXPECT_EQ(printers.received(1), "A\r\nA\r\nA\r\n");
  EXPECT_EQ(printers.received(2), "B\r\nB\r\nB\r\n");
}

// A byte of a copy sent again fails at the step that sent it first; paper
// out alone lets the rest go on.
TEST_F(PrinterChannelTest, AFaultInACopySentAgainIsReportedAtTheStepOfItsByte) {
  // Two separate sites, so that the report can be traced to one of the writes in emit.
  constexpr StepSite first = StepSite::here();
  constexpr StepSite second = StepSite::here();
  const auto emit = [&] {
    channels.printer_write("AB", first);
    channels.printer_write("CD", second);
    channels.printer_end_line(first);
  };
  PrinterCopy copy;
  // A copy is 6 bytes, and the count runs on from copy to copy. Byte 7 is the "A" of the second
  // copy; byte 15 is 12 + 3, the "C" of the third, which the second step sent.
  printers.fail_at(1, 7, {.paper_out = true});
  printers.fail_at(1, 15, {.error = true});
  for (int i = 0; i < 2; ++i) {
    channels.printer_copy(copy, emit);
  }
  EXPECT_EQ(printers.received(1), "ABCD\r\nABCD\r\n");
  try {
    // The third copy starts at column 0 like the one kept, so this emit must not run.
    channels.printer_copy(copy, [] { FAIL() << "emitted again"; });
    ADD_FAILURE() << "no fault";
  } catch (const RunError& error) {
    EXPECT_EQ(error.code, 25);
    // The kept copy has to remember which step sent each byte, since no step runs here to give its
    // own location.
    EXPECT_EQ(error.location, step_location(second));
    EXPECT_NE(error.location, step_location(first));
  }
  // The byte that failed is received, and nothing after it is sent.
  EXPECT_EQ(printers.received(1), "ABCD\r\nABCD\r\nABC");
}

}  // namespace
}  // namespace cassette::testing
