// A label written to its file and read back.

#include <gtest/gtest.h>

#include "labelfile/label_file.h"
#include "memory_host.h"
#include "memory_storage.h"
#include "services/console/console.h"
#include "services/runtime/run_error.h"

namespace cassette::testing {
namespace {

class LabelFileTest : public ::testing::Test {
 protected:
  void write(const LabelRecord& label) {
    channels.open_for_output(1, "MIXTAPE.lbl");
    write_name_line(channels, 1, label);
    write_label_lines(channels, 1, label);
    write_closing_lines(channels, 1, label);
    channels.close_channel(1);
  }

  // The values as read, each tagged with its field.
  std::vector<std::string> read_back(LabelRecord& label) {
    std::vector<std::string> seen;
    channels.open_for_input(2, "MIXTAPE.lbl");
    read_label_values(channels, 2, label, [&](LabelField field, Text value) {
      seen.push_back(std::to_string(static_cast<int>(field)) + ":" + value);
      return "<" + value + ">";
    });
    channels.close_channel(2);
    return seen;
  }

  ConsoleHost host;
  Console console{host.display, host.keyboard, host.speaker, host.clock};
  MemoryDrives drives;
  MemoryPrinterPorts printers;
  Channels channels{drives, printers, console};
};

LabelRecord mixtape() {
  LabelRecord label;
  label.name = "MIXTAPE";
  label.lines[0] = " 1. Alpha  2. Beta ";
  label.bottom_lines[0] = "LIVE";
  label.side = "A";
  return label;
}

TEST_F(LabelFileTest, IsTenLinesEndMarkAndFillerInOneRecord) {
  write(mixtape());
  std::string expected = "MIXTAPE\r\n 1. Alpha  2. Beta \r\n\r\n\r\n\r\n\r\n\r\nLIVE\r\n\r\nA\r\n";
  ASSERT_EQ(expected.size(), 51u);
  expected += '\x1A';
  expected.resize(128, '\0');
  EXPECT_EQ(drives.file_bytes("MIXTAPE.lbl"), expected);
}

TEST_F(LabelFileTest, ReadsBackInFileOrderWithoutOuterBlanks) {
  write(mixtape());
  LabelRecord label;
  EXPECT_EQ(read_back(label),
            (std::vector<std::string>{"0:MIXTAPE", "1:1. Alpha  2. Beta",
                                      "1:", "1:", "1:", "1:", "1:", "2:LIVE", "2:", "3:A"}));
  EXPECT_EQ(label.name, "<MIXTAPE>");
  EXPECT_EQ(label.lines[0], "<1. Alpha  2. Beta>");
  EXPECT_EQ(label.lines[5], "<>");
  EXPECT_EQ(label.bottom_lines[0], "<LIVE>");
  EXPECT_EQ(label.side, "<A>");
}

TEST_F(LabelFileTest, ACommaMovesTheLaterValuesDown) {
  LabelRecord written = mixtape();
  written.bottom_lines[0] = "LIVE, LOUD";
  written.bottom_lines[1] = "1983";
  write(written);
  LabelRecord label;
  const std::vector<std::string> seen = read_back(label);
  EXPECT_EQ(seen[7], "2:LIVE");
  EXPECT_EQ(seen[8], "2:LOUD");
  EXPECT_EQ(seen[9], "3:1983");
}

TEST_F(LabelFileTest, AShortFileEndsWithInputPastEnd) {
  drives.put_file("MIXTAPE.lbl", "MIXTAPE\r\n\x1A");
  LabelRecord label;
  try {
    read_back(label);
    FAIL() << "read ten values from a file of one";
  } catch (const RunError& error) {
    EXPECT_EQ(error.code, error_code::input_past_end);
  }
  EXPECT_EQ(label.name, "<MIXTAPE>");
}

}  // namespace
}  // namespace cassette::testing
