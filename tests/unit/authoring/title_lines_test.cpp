#include "authoring/title_lines.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace cassette::testing {
namespace {

// The numbered titles 1 to n of the given typed titles.
std::vector<Text> numbered(const std::vector<Text>& typed) {
  std::vector<Text> titles;
  for (const Text& title : typed) {
    titles.push_back(number_title(integer_to_number(static_cast<int>(titles.size()) + 1), title));
  }
  return titles;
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

}  // namespace
}  // namespace cassette::testing
