// The errors of the channel operations, and what a failed operation leaves.

#include <gtest/gtest.h>

#include "channels_fixture.h"

namespace cassette::testing {
namespace {

// A case pairs a label with an action on the channels and the error code it must end in, where 0
// means that no error is raised. Both tables run through the one parameterized test, which
// prepares a file and an absent printer before it calls the action. Googletest builds a new
// fixture for each case, so no channel is carried from one case to the next. The two plain tests
// at the end look instead at what remains: the files and numbers after a refused open, and a
// number used again after its close.
struct ErrorCase {
  const char* label;
  std::function<void(Channels&)> action;
  int expected;
};

class ChannelErrorTest : public ChannelsTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(ChannelErrorTest, Raises) {
  // Cases that open IN.lbl need it to exist, or they would stop at 53 before reaching the rule
  // they test.
  drives.put_file("IN.lbl", padded_record("x\r\n\x1A"));
  // With port 2 absent, LPT2 gives 68 even when opened for input, while LPT1 opened for input
  // gives 54.
  printers.set_absent(2);
  // An error in an early step ends the action, so only the first code raised is compared.
  EXPECT_EQ(error_of([&] { GetParam().action(channels); }), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Operations, ChannelErrorTest,
    ::testing::Values(
        ErrorCase{"NumberZero", [](Channels& c) { c.open_for_output(0, "A.lbl"); }, 52},
        ErrorCase{"Number128", [](Channels& c) { c.open_for_input(128, "IN.lbl"); }, 52},
        ErrorCase{"Number127", [](Channels& c) { c.open_for_output(127, "A.lbl"); }, 0},
        ErrorCase{"NameBeforeNumber",
                  [](Channels& c) { c.open_for_output(0, "COM1:" + Text(65, 'o')); }, 64},
        ErrorCase{"NumberOpen",
                  [](Channels& c) {
                    c.open_for_input(1, "IN.lbl");
                    // A.lbl is not open anywhere, so 55 can only come from number 1 being in use.
                    c.open_for_output(1, "A.lbl");
                  },
                  55},
        ErrorCase{"SameFileWrittenTwice",
                  [](Channels& c) {
                    c.open_for_output(1, "A.lbl");
                    // "@:" names the current drive, so both spellings resolve to the same file and
                    // the second output is refused although its number is free.
                    c.open_for_output(2, "@:A.lbl");
                  },
                  55},
        ErrorCase{"SameNameOnOtherDrives",
                  [](Channels& c) {
                    c.open_for_output(1, "A.lbl");
                    // A plain name resolves to drive 0 and "A:" to drive 1, so the two names count
                    // as different files.
                    c.open_for_output(2, "A:A.lbl");
                  },
                  0},
        ErrorCase{"SameFileReadTwice",
                  [](Channels& c) {
                    c.open_for_input(1, "IN.lbl");
                    // Two channels may read one file at once; the conflict above concerns files
                    // being written.
                    c.open_for_input(2, "IN.lbl");
                  },
                  0},
        ErrorCase{"NoSuchFile", [](Channels& c) { c.open_for_input(2, "NONE.lbl"); }, 53},
        ErrorCase{"WriteNotOpen", [](Channels& c) { c.write_line(1, "x"); }, 52},
        ErrorCase{"WriteToInput",
                  [](Channels& c) {
                    c.open_for_input(2, "IN.lbl");
                    // An open channel of the wrong direction gives 54, whereas a number with no
                    // channel gives 52.
                    c.write_line(2, "x");
                  },
                  54},
        ErrorCase{"ReadNotOpen", [](Channels& c) { c.read_text_field(2); }, 52},
        ErrorCase{"ReadFromOutput",
                  [](Channels& c) {
                    c.open_for_output(1, "A.lbl");
                    // Reading from an output gives 62, the code for the end of the data, and not
                    // the 54 that writing to an input gives.
                    c.read_text_field(1);
                  },
                  62},
        ErrorCase{"ReadFromPrinter",
                  [](Channels& c) {
                    c.open_for_output(3, "LPT1:P.lbl");
                    c.read_text_field(3);
                  },
                  62},
        ErrorCase{"CloseNotOpen", [](Channels& c) { c.close_channel(9); }, 0},
        ErrorCase{"CloseTwice",
                  [](Channels& c) {
                    c.open_for_input(2, "IN.lbl");
                    c.close_channel(2);
                    // Closing a number that has no channel is silent, so a repeated close needs no
                    // guard in the caller.
                    c.close_channel(2);
                  },
                  0},
        ErrorCase{"WriteAfterClose",
                  [](Channels& c) {
                    c.open_for_output(1, "A.lbl");
                    c.close_channel(1);
                    // After the close the number is as if never opened, hence 52 and not 54.
                    c.write_line(1, "x");
                  },
                  52}),
    [](const auto& info) { return info.param.label; });

// The device is tested before the direction.
INSTANTIATE_TEST_SUITE_P(
    Devices, ChannelErrorTest,
    ::testing::Values(
        ErrorCase{"Cassette", [](Channels& c) { c.open_for_input(1, "CAS1:X.lbl"); }, 68},
        ErrorCase{"Communication", [](Channels& c) { c.open_for_output(1, "COM1:9600"); }, 68},
        ErrorCase{"CommunicationOptionsTooLong",
                  [](Channels& c) { c.open_for_output(1, "COM2:" + Text(65, 'o')); }, 64},
        ErrorCase{"PrinterForInput", [](Channels& c) { c.open_for_input(1, "LPT1:X.lbl"); }, 54},
        ErrorCase{"AbsentPrinter", [](Channels& c) { c.open_for_output(1, "LPT2:X.lbl"); }, 68},
        ErrorCase{"AbsentPrinterForInput", [](Channels& c) { c.open_for_input(1, "LPT2:X.lbl"); },
                  68},
        ErrorCase{"ScreenForInput", [](Channels& c) { c.open_for_input(1, "SCRN:X.lbl"); }, 54},
        ErrorCase{"KeyboardForOutput", [](Channels& c) { c.open_for_output(1, "KYBD:X.lbl"); }, 54},
        ErrorCase{"KeyboardWrite",
                  [](Channels& c) {
                    c.open_for_input(1, "KYBD:X.lbl");
                    // Opening the keyboard for output also gives 54, so this case opens it for
                    // input first and the code comes from the write.
                    c.write_line(1, "x");
                  },
                  54}),
    [](const auto& info) { return info.param.label; });

TEST_F(ChannelsTest, AFailedOpenLeavesNoChannelAndTouchesNoFile) {
  drives.put_file("KEEP.lbl", "kept");
  channels.open_for_output(1, "A.lbl");
  // Opening for output replaces an existing file, so the number has to be checked before the drive
  // is touched, or KEEP.lbl would be lost.
  EXPECT_EQ(error_of([&] { channels.open_for_output(1, "KEEP.lbl"); }), 55);
  EXPECT_EQ(drives.file_bytes("KEEP.lbl"), "kept");
  EXPECT_EQ(error_of([&] { channels.open_for_input(2, "NONE.lbl"); }), 53);
  // Number 2 is used again on purpose: had the failed open left a channel behind, this open would
  // raise 55.
  channels.open_for_input(2, "KEEP.lbl");
  // The file holds neither a line end nor an end mark, so the field ends with the data.
  EXPECT_EQ(channels.read_text_field(2), "kept");
}

TEST_F(ChannelsTest, AClosedNumberCanBeOpenedAgain) {
  write_file("A.lbl", {"one"});
  // The helper uses channel 1 each time, so this second call works only if the first close freed
  // both the number and the file.
  write_file("A.lbl", {"two"});
  channels.open_for_input(1, "A.lbl");
  // Reading "two" first shows that the second output replaced the file and did not append to it.
  EXPECT_EQ(channels.read_text_field(1), "two");
}

}  // namespace
}  // namespace cassette::testing
