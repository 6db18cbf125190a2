#include "authoring/title_lines.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace cassette::testing {
namespace {

std::vector<Text> numbered(const std::vector<Text>& typed) {
  return numbered_titles(typed);
}

TEST(NumberTitle, PutsTheNumberWithItsBlanksAroundTheTitle) {
  EXPECT_EQ(number_title(integer_to_number(1), "Yesterday"), " 1. Yesterday ");
  EXPECT_EQ(number_title(integer_to_number(12), "Help"), " 12. Help ");
  EXPECT_EQ(number_title(integer_to_number(3), ""), " 3.  ");
}

struct PackingCase {
  const char* name;
  std::vector<Text> titles;  // already numbered
  LabelLines lines;
};

void PrintTo(const PackingCase& c, std::ostream* os) {
  *os << c.name;
}

class PackTitles : public ::testing::TestWithParam<PackingCase> {};

TEST_P(PackTitles, GivesSixLines) {
  EXPECT_EQ(pack_titles(GetParam().titles), GetParam().lines);
}

const Text eight = "abcdefgh";
// A numbered title of exactly 58 characters: " 2. " and 54 more.
const Text full_line = " 2. " + std::string(53, 'x') + " ";

INSTANTIATE_TEST_SUITE_P(
    Cases, PackTitles,
    ::testing::Values(
        PackingCase{"NoTitles", {}, {}},
        PackingCase{"TwoShortTitles", numbered({"Alpha", "Beta"}), {" 1. Alpha  2. Beta "}},
        // 13 + 13 + 13 + 13 = 52 on each of the first two lines; 13 + 14 + 14 on the third.
        PackingCase{"ElevenTitlesOfEight",
                    numbered(std::vector<Text>(11, eight)),
                    {" 1. abcdefgh  2. abcdefgh  3. abcdefgh  4. abcdefgh ",
                     " 5. abcdefgh  6. abcdefgh  7. abcdefgh  8. abcdefgh ",
                     " 9. abcdefgh  10. abcdefgh  11. abcdefgh "}},
        PackingCase{"FullTitleStandsAlone",
                    {" 1. a ", full_line, " 3. b "},
                    {" 1. a ", full_line, " 3. b "}},
        // 6 + 52 = 58 fills a line exactly: the test is wider than 58.
        PackingCase{"LineOfExactlyFiftyEight",
                    {" 1. a ", " 2. " + std::string(47, 'y') + " ", " 3. b "},
                    {" 1. a  2. " + std::string(47, 'y') + " ", " 3. b "}},
        PackingCase{"LinesPastTheSixthAreDropped",
                    {full_line, full_line, full_line, full_line, full_line, full_line, full_line,
                     " 8. last "},
                    {full_line, full_line, full_line, full_line, full_line, full_line}}),
    [](const auto& info) { return std::string(info.param.name); });

// Every line the titles fill, past the sixth too, so that a caller can tell
// what would be dropped.
TEST(TitleLines, KeepsTheLinesPastTheSixth) {
  std::vector<Text> titles(7, full_line);
  titles.push_back(" 8. last ");
  EXPECT_EQ(title_lines(titles), titles);
  EXPECT_EQ(title_lines(std::vector<Text>{" 1. a ", " 2. b "}), std::vector<Text>{" 1. a  2. b "});
  EXPECT_EQ(title_lines({}), std::vector<Text>{});
}

// The lines as a label file gives them back: without their outer blanks.
std::vector<Text> stored_lines(const std::vector<Text>& titles) {
  std::vector<Text> lines;
  for (const Text& line : pack_titles(numbered(titles))) {
    lines.emplace_back(trimmed(line));
  }
  return lines;
}

// Each title read back as the card shows it: "1. Alpha", or a line's text alone.
std::vector<Text> read_back(const std::vector<Text>& lines) {
  std::vector<Text> texts;
  for (const LineTitle& title : read_titles(lines)) {
    texts.push_back(title.number.empty() ? title.title : title.number + ". " + title.title);
  }
  return texts;
}

TEST(ReadTitles, PackedTitlesComeBackOneByOneWithTheirNumbers) {
  struct Case {
    std::vector<Text> titles;
    std::vector<Text> expected;
  };
  const Case cases[] = {
      {{"Alpha", "Beta"}, {"1. Alpha", "2. Beta"}},
      {{}, {}},
      // A number inside a title is no new title unless it is the next one.
      {{"Side 2. Remix", "Take 5. Live", "Gamma"},
       {"1. Side 2. Remix", "2. Take 5. Live", "3. Gamma"}},
      {{"Part  3. of the show", "Next"}, {"1. Part  3. of the show", "2. Next"}},
      // Eleven titles over three lines; the numbers run on across them.
      {{"Aaaaaaaa", "Bbbbbbbb", "Cccccccc", "Dddddddd", "Eeeeeeee", "Ffffffff", "Gggggggg",
        "Hhhhhhhh", "Iiiiiiii", "Jjjjjjjj", "Kkkkkkkk"},
       {"1. Aaaaaaaa", "2. Bbbbbbbb", "3. Cccccccc", "4. Dddddddd", "5. Eeeeeeee", "6. Ffffffff",
        "7. Gggggggg", "8. Hhhhhhhh", "9. Iiiiiiii", "10. Jjjjjjjj", "11. Kkkkkkkk"}},
      {{"", "Empty before"}, {"1. ", "2. Empty before"}},
      {{"Empty after", ""}, {"1. Empty after", "2. "}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(read_back(stored_lines(c.titles)), c.expected) << c.titles.size();
  }
}

TEST(ReadTitles, ReadsTheLinesWithOrWithoutTheirOuterBlanks) {
  const std::vector<Text> titles = {"Yesterday", "Help", "Gamma"};
  const LabelLines packed = pack_titles(numbered(titles));
  EXPECT_EQ(read_back({packed.begin(), packed.end()}), read_back(stored_lines(titles)));
  EXPECT_EQ(read_back(stored_lines(titles)),
            (std::vector<Text>{"1. Yesterday", "2. Help", "3. Gamma"}));
}

TEST(ReadTitles, ALineWithoutANumberIsKeptWhole) {
  EXPECT_EQ(read_back({"Recorded live, 1987", "1. Alpha  2. Beta", "", "12345"}),
            (std::vector<Text>{"Recorded live, 1987", "1. Alpha", "2. Beta", "12345"}));
}

}  // namespace
}  // namespace cassette::testing
