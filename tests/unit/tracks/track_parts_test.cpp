// The track sources' plain parts: durations, text lists and UTF-8.

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tracks/durations.h"
#include "tracks/text_list.h"
#include "tracks/utf8_text.h"

namespace cassette::tracks {
namespace {

struct DurationCase {
  const char* text;
  std::optional<int> seconds;
};

class DurationTest : public ::testing::TestWithParam<DurationCase> {};

TEST_P(DurationTest, ReadsMinutesAndSecondsOrHoursToo) {
  EXPECT_EQ(parse_duration(GetParam().text), GetParam().seconds);
  if (GetParam().seconds) {
    EXPECT_EQ(parse_duration(format_duration(*GetParam().seconds)), GetParam().seconds);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, DurationTest,
    ::testing::Values(DurationCase{"3:45", 225}, DurationCase{"0:59", 59},
                      DurationCase{"75:00", 4500}, DurationCase{"1:02:03", 3723},
                      DurationCase{"3:5", std::nullopt}, DurationCase{"3:60", std::nullopt},
                      DurationCase{"3", std::nullopt}, DurationCase{":30", std::nullopt},
                      DurationCase{"-1:00", std::nullopt}, DurationCase{"1:2:3:4", std::nullopt},
                      DurationCase{"1:00:60", std::nullopt}, DurationCase{"a:bc", std::nullopt}));

TEST(FormatDuration, WritesHoursOnlyWhenThereAreAny) {
  EXPECT_EQ(format_duration(65), "1:05");
  EXPECT_EQ(format_duration(0), "0:00");
  EXPECT_EQ(format_duration(3723), "1:02:03");
}

struct Told {
  std::ostringstream lines;
  output::Diagnostics diagnostics{lines, "cassette-label-make"};
};

TEST(TextList, TakesADurationInFrontOrBehindTheTab) {
  Told told;
  const std::vector<Track> tracks = read_text_list(
      "3:45\tYesterday\r\nHello, Goodbye\t2:10\n\n  Plain title  \n1:00:00\tLong one", "list.txt",
      told.diagnostics);
  ASSERT_EQ(tracks.size(), 4u);
  EXPECT_EQ(told.lines.str(), "");
  const std::vector<std::pair<std::string, std::optional<int>>> expected = {
      {"Yesterday", 225},
      {"Hello, Goodbye", 130},
      {"Plain title", std::nullopt},
      {"Long one", 3600}};
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    EXPECT_EQ(tracks[i].title, expected[i].first);
    EXPECT_EQ(tracks[i].seconds, expected[i].second);
  }
  EXPECT_EQ(tracks[3].origin, "list.txt:5");
}

TEST(TextList, ALineItCannotReadIsOneLineNamingItsPlace) {
  Told told;
  const std::vector<Track> tracks =
      read_text_list("Good\nTitle\tsoon\nbad \xFF byte\n", "list.txt", told.diagnostics);
  EXPECT_EQ(tracks.size(), 1u);
  EXPECT_TRUE(told.diagnostics.failed());
  EXPECT_EQ(told.lines.str(),
            "cassette-label-make: list.txt:2: no duration (m:ss or h:mm:ss) before or after the "
            "tab\n"
            "cassette-label-make: list.txt:3: not UTF-8 text\n");
}

TEST(Utf8Characters, RefusesWhatIsNotUtf8) {
  for (const char* bytes : {"\xFF", "\xC3", "\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80"}) {
    EXPECT_FALSE(utf8_characters(bytes).has_value()) << bytes;
  }
  EXPECT_EQ(utf8_characters("\xC5\x81"
                            "a"),
            std::u32string(U"\u0141a"));
}

}  // namespace
}  // namespace cassette::tracks
