// A label written to its file and read back.

#include <gtest/gtest.h>

#include "error_of.h"
#include "golden_files.h"
#include "labelfile/label_file.h"
#include "program_host.h"

namespace cassette::testing {
namespace {

class LabelFileTest : public ProgramTest {
 protected:
  // The three writers continue on the same open channel, so their order is the order of the lines
  // in the file. The channel is closed before a test reads the file back.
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
    // The callback receives each value in file order, and what it returns is stored in the label.
    // The angle brackets prove that the label holds the returned text and not the raw value.
    read_label_values(channels, 2, label, [&](LabelField field, Text value) {
      seen.push_back(std::to_string(static_cast<int>(field)) + ":" + value);
      return "<" + value + ">";
    });
    channels.close_channel(2);
    return seen;
  }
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
  EXPECT_EQ(drives.file_bytes("MIXTAPE.lbl"), golden_file("mixtape.lbl"));
  // The end mark follows the ten lines: 9 bytes for the name, 21 for the first line, 10 for five
  // empty lines, 6 for "LIVE", 2 for the empty bottom line and 3 for the side make 51.
  EXPECT_EQ(golden_file("mixtape.lbl").find('\x1A'), 51u);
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

TEST_F(LabelFileTest, ALineWithACommaReadsBackWholeAndTheLaterValuesInPlace) {
  LabelRecord written = mixtape();
  written.name = "  MIX, TAPE";
  written.lines[0] = " 1. Hello, Goodbye  2. Beta ";
  written.bottom_lines[0] = "LIVE, LOUD";
  written.bottom_lines[1] = "1983";
  write(written);
  const std::string bytes = drives.file_bytes("MIXTAPE.lbl");
  // The second label line is empty, so the first double line break marks the end of the first two
  // lines. Both hold a comma and are therefore stored in quotes.
  EXPECT_EQ(bytes.substr(0, bytes.find("\r\n\r\n")),
            "\"  MIX, TAPE\"\r\n\" 1. Hello, Goodbye  2. Beta \"");
  LabelRecord label;
  // The quotes also keep the outer blanks, which an unquoted value loses on reading.
  EXPECT_EQ(read_back(label), (std::vector<std::string>{
                                  "0:  MIX, TAPE", "1: 1. Hello, Goodbye  2. Beta ",
                                  "1:", "1:", "1:", "1:", "1:", "2:LIVE, LOUD", "2:1983", "3:A"}));
}

struct StoredCase {
  const char* line;
  const char* stored;
  bool changes_quotes;
};

class StoredLineTest : public ::testing::TestWithParam<StoredCase> {};

TEST_P(StoredLineTest, IsTheLineThatReadsBackAsOneValue) {
  EXPECT_EQ(stored_line(GetParam().line), GetParam().stored);
  EXPECT_EQ(stored_line_changes_quotes(GetParam().line), GetParam().changes_quotes);
}

// Quotes are added only for a comma, and a double quote inside a line without one stays as it is.
// The flag reports double quotes turned into single ones, so it stays false for "A, B", which is
// merely wrapped.
INSTANTIATE_TEST_SUITE_P(
    Lines, StoredLineTest,
    ::testing::Values(StoredCase{"", "", false},
                      StoredCase{" 1. Alpha  2. Beta ", " 1. Alpha  2. Beta ", false},
                      StoredCase{" 1. Say \"Hi\" ", " 1. Say \"Hi\" ", false},
                      StoredCase{"A, B", "\"A, B\"", false}, StoredCase{",", "\",\"", false},
                      // A comma and a double quote: the quote cannot stay.
                      StoredCase{" 1. Say \"Hi\"  2. A, B ", "\" 1. Say 'Hi'  2. A, B \"", true},
                      // A double quote at the start would begin a quoted value.
                      StoredCase{"\"Live\" tape", "'Live' tape", true},
                      StoredCase{" \t\"Live\"", " \t'Live'", true}));

TEST_F(LabelFileTest, AShortFileEndsWithInputPastEnd) {
  drives.put_file("MIXTAPE.lbl", "MIXTAPE\r\n\x1A");
  LabelRecord label;
  EXPECT_EQ(error_of([&] { read_back(label); }), error_code::input_past_end);
  // The name was read and stored before the second read met the end mark, so the error leaves a
  // partly filled label.
  EXPECT_EQ(label.name, "<MIXTAPE>");
}

}  // namespace
}  // namespace cassette::testing
