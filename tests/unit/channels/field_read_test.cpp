// What reading fields gives back from the bytes of a file.

#include <gtest/gtest.h>

#include "channels_fixture.h"

namespace cassette::testing {
namespace {

using namespace std::string_literals;

// Stored in the list like a field, so that one comparison checks both the fields and the place
// where the data ends.
constexpr const char* past_end = "<Input past end>";

struct ReadCase {
  const char* label;
  // A std::string keeps its length, so cases written with the s suffix can hold NUL bytes; a plain
  // literal would be cut at the first one.
  std::string file;
  std::vector<std::string> fields;  // up to the first "Input past end"
};

class FieldReadTest : public ChannelsTest, public ::testing::WithParamInterface<ReadCase> {
 protected:
  // Puts the case's bytes on the drive and reads through a real channel, so the splitting into
  // records is tested along with the splitting into fields.
  std::vector<std::string> read_all() {
    drives.put_file("F.lbl", GetParam().file);
    channels.open_for_input(2, "F.lbl");
    std::vector<std::string> fields;
    // The bound stops a reader that never reports the end. The list then lacks the marker and the
    // comparison fails, where otherwise the test would hang.
    while (fields.size() < 12) {
      Text field;
      const int error = error_of([&] { field = channels.read_text_field(2); });
      if (error != 0) {
        // Any other error fails the case here, yet the loop still ends, since reading on after an
        // error would tell nothing more.
        EXPECT_EQ(error, error_code::input_past_end);
        fields.push_back(past_end);
        break;
      }
      // Reached only when the read raised nothing, so the field is known to have been assigned.
      fields.push_back(field);
    }
    return fields;
  }
};

TEST_P(FieldReadTest, GivesTheFields) {
  EXPECT_EQ(read_all(), GetParam().fields);
}

// Different letters show where a long line is cut. A field holds at most 255 bytes, so the first
// is 100 a, 100 b and 55 c, and the second is the remaining 45 c.
const std::string line_300 = std::string(100, 'a') + std::string(100, 'b') + std::string(100, 'c');
// Exactly at the limit: the field is full before its carriage return is seen, so the next read
// finds the bare line end and gives an empty field.
const std::string line_255 = std::string(200, 'd') + std::string(55, 'e');
// With the carriage return this fills a record of 128 bytes, so the line feed, or the X of the
// other case, is the first byte of the next record.
const std::string line_127 = std::string(127, 'f');

// Line feeds alone do not end a field and do not count towards its length: 200 g, a line feed and
// 100 h give 200 g with 55 h, then 45 h. Quotes keep line ends and blanks but still drop NUL. A
// file of four bytes without an end mark gives one more empty field, while a whole record filled
// up with blanks does not.
INSTANTIATE_TEST_SUITE_P(
    Files, FieldReadTest,
    ::testing::Values(
        ReadCase{"BlanksAround", "  SIDE  \r\n\x1A", {"SIDE", past_end}},
        ReadCase{
            "BlanksInsideStay", " 1. Alpha  2. Beta \r\n\x1A", {"1. Alpha  2. Beta", past_end}},
        ReadCase{"Comma", "A,B\r\n\x1A", {"A", "B", past_end}},
        ReadCase{"CommaLast", "A,\r\n\x1A", {"A", "", past_end}},
        ReadCase{"EmptyLine", "\r\n\x1A", {"", past_end}},
        ReadCase{"BlanksAlone", "    \r\nX\r\n\x1A", {"", "X", past_end}},
        ReadCase{"QuotedWithComma", "\"one, two\" three\r\n\x1A", {"one, two", "three", past_end}},
        ReadCase{"QuotedThenComma", "\"a\" , b\r\n\x1A", {"a", "b", past_end}},
        ReadCase{"QuotedThenLineEnd", "\"x\"\r\ny\r\n\x1A", {"x", "y", past_end}},
        ReadCase{"QuotedKeepsLineEndsAndBlanks", "\" a\r\nb \"\r\n\x1A", {" a\r\nb ", past_end}},
        ReadCase{"QuotedDropsNul", "\"a\0b\"\x1A"s, {"ab", past_end}},
        ReadCase{"QuotedToTheEnd", "\"abc\x1A", {"abc", past_end}},
        ReadCase{"QuoteAfterLeadingTab", "\t\"q r\" s\r\n\x1A", {"q r", past_end}},
        ReadCase{"LeadingTabsGoTrailingTabStays", "\t x\t\r\n\x1A", {"x\t", past_end}},
        ReadCase{"NulDropped", "a\0b\r\n\x1A"s, {"ab", past_end}},
        ReadCase{"PcBytesUnchanged",
                 "\x82\xFF\x7F\x01"
                 "Ab\r\n\x1A",
                 {"\x82\xFF\x7F\x01"
                  "Ab",
                  past_end}},
        ReadCase{"LineOf300",
                 line_300 + "\r\n\x1A",
                 {line_300.substr(0, 255), line_300.substr(255), past_end}},
        ReadCase{"LineOf255", line_255 + "\r\n\x1A", {line_255, "", past_end}},
        ReadCase{"LineEndAcrossRecords", line_127 + "\r\n\x1A", {line_127, past_end}},
        ReadCase{"ByteAfterCrAcrossRecords", line_127 + "\rX\r\n\x1A", {line_127, "X", past_end}},
        ReadCase{"LineFeedsAlone", "ab\ncd\n\nef\r\n\x1A", {"abcdef", past_end}},
        ReadCase{"CrAfterLineFeedDropped", "ab\n\rcd\r\n\x1A", {"abcd", past_end}},
        ReadCase{"LineFeedLinesStopAt255",
                 std::string(200, 'g') + "\n" + std::string(100, 'h') + "\n\x1A",
                 {std::string(200, 'g') + std::string(55, 'h'), std::string(45, 'h'), past_end}},
        ReadCase{"EndMarkInsideALine",
                 "AB\x1A"
                 "CD\r\nEF\r\n",
                 {"AB", past_end}},
        ReadCase{"ShortLastRecordWithoutEndMark", "AB\r\n", {"AB", "", past_end}},
        ReadCase{"WholeRecordWithoutEndMark", "AB\r\n" + std::string(124, ' '), {"AB", past_end}},
        ReadCase{"Empty", "", {past_end}}, ReadCase{"BlanksToTheEnd", "   \x1A", {past_end}}),
    [](const auto& info) { return info.param.label; });

}  // namespace
}  // namespace cassette::testing
