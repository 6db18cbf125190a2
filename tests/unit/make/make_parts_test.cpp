// The label maker's parts: title formats, tape sides, the PC character set
// and the fit of a label.

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "make/plan/label_fit.h"
#include "make/plan/pc_text.h"
#include "make/plan/tape_sides.h"
#include "make/plan/title_format.h"

namespace cassette::make {
namespace {

struct Told {
  std::ostringstream lines;
  output::Diagnostics diagnostics{lines, "cassette-label-make"};
};

tracks::Track track(const char* title, const char* artist, std::optional<int> seconds = {},
                    int number = 0) {
  tracks::Track made;
  made.title = title;
  made.artist = artist;
  made.seconds = seconds;
  made.number = number;
  return made;
}

TEST(TitleFormat, ShowsTheArtistOnlyWhenTheArtistsDiffer) {
  EXPECT_EQ(format_titles({track("Go", "Ann"), track("Stay", "Ann")}, std::nullopt),
            (std::vector<std::string>{"Go", "Stay"}));
  EXPECT_EQ(
      format_titles({track("Go", "Ann"), track("Stay", "Bob"), track("Hum", "")}, std::nullopt),
      (std::vector<std::string>{"Ann - Go", "Bob - Stay", "Hum"}));
}

TEST(TitleFormat, FillsEachFieldOfAGivenFormat) {
  EXPECT_EQ(format_titles({track("Go", "Ann", 185, 7), track("Stay", "Bob")},
                          "{track}. {title} ({duration}) {{{artist}}}"),
            (std::vector<std::string>{"7. Go (3:05) {Ann}", "2. Stay () {Bob}"}));
}

TEST(TitleFormat, RefusesAnUnknownFieldOrALoneBrace) {
  for (const char* format : {"{album}", "{title", "title}", "{}"}) {
    EXPECT_TRUE(title_format_problem(format).has_value()) << format;
  }
  EXPECT_FALSE(title_format_problem("{artist}: {title} {{x}}").has_value());
}

struct TapeCase {
  const char* text;
  std::optional<int> side_seconds;
};

class TapeTest : public ::testing::TestWithParam<TapeCase> {};

TEST_P(TapeTest, IsANamedCassetteOrMinutes) {
  const std::optional<TapeLength> tape = parse_tape(GetParam().text);
  EXPECT_EQ(tape ? std::optional(tape->side_seconds) : std::nullopt, GetParam().side_seconds);
}

INSTANTIATE_TEST_SUITE_P(Lengths, TapeTest,
                         ::testing::Values(TapeCase{"C46", 1380}, TapeCase{"c60", 1800},
                                           TapeCase{"C90", 2700}, TapeCase{"C120", 3600},
                                           TapeCase{"74", 2220}, TapeCase{"1", 30},
                                           TapeCase{"240", 7200}, TapeCase{"241", std::nullopt},
                                           TapeCase{"C100", std::nullopt},
                                           TapeCase{"0", std::nullopt}, TapeCase{"", std::nullopt},
                                           TapeCase{"C", std::nullopt},
                                           TapeCase{"90min", std::nullopt}));

// Twelve tracks, 52 minutes in all.
const std::vector<int> twelve_tracks = {240, 300, 210, 360, 270, 300, 180, 240, 390, 150, 300, 180};

struct SplitCase {
  const char* tape;
  std::variant<std::size_t, std::string> split;
};

class SideSplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SideSplitTest, SideATakesTracksWhileTheyFitItsHalf) {
  EXPECT_EQ(split_sides(twelve_tracks, *parse_tape(GetParam().tape)), GetParam().split);
}

INSTANTIATE_TEST_SUITE_P(
    Tapes, SideSplitTest,
    ::testing::Values(
        // 28:00 on side A (the seventh track would make 31:00), 24:00 on B.
        SplitCase{"C60", std::size_t{6}},
        // 44:00 on side A, 8:00 on B.
        SplitCase{"C90", std::size_t{10}},
        // Side A is full at 23:00 exactly; B would run 29:00.
        SplitCase{"C46",
                  "the music is 6:00 too long for the C46: side B would run 29:00 of 23:00"}));

TEST(SideSplit, ATrackLongerThanASideIsRefusedByName) {
  EXPECT_EQ(split_sides({180, 31 * 60, 200}, *parse_tape("C60")),
            (std::variant<std::size_t, std::string>{
                "track 2 (31:00) is longer than a side of the C60 (30:00)"}));
}

struct TransliterationCase {
  const char* utf8;
  const char* pc;
  bool changed;
};

class PcTextTest : public ::testing::TestWithParam<TransliterationCase> {};

TEST_P(PcTextTest, KeepsThePcCharactersAndTransliteratesTheRest) {
  PcTranscoder transcoder;
  const PcTranscoder::Result result = transcoder.convert(GetParam().utf8);
  EXPECT_EQ(result.text, GetParam().pc);
  EXPECT_EQ(result.changed, GetParam().changed);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PcTextTest,
    ::testing::Values(TransliterationCase{"Plain", "Plain", false},
                      TransliterationCase{"caf\xC3\xA9 M\xC3\xBCller", "caf\x82 M\x81ller", false},
                      TransliterationCase{"na\xC3\xAFve", "na\x8Bve", false},
                      // Ł and ź are not in the set; ó is.
                      TransliterationCase{"\xC5\x81\xC3\xB3\x64\xC5\xBA",
                                          "L\xA2"
                                          "dz",
                                          true},
                      TransliterationCase{"\xE2\x80\x9Cq\xE2\x80\x9D", "\"q\"", true},
                      // A glyph of a control code would reach the printer as that code.
                      TransliterationCase{"a\tb", "a b", true}));

struct CutCase {
  const char* text;
  int longest;
  const char* cut;
};

class CutAtWordTest : public ::testing::TestWithParam<CutCase> {};

TEST_P(CutAtWordTest, CutsAtTheLastBlankWhereThereIsOne) {
  EXPECT_EQ(cut_at_word(GetParam().text, GetParam().longest), GetParam().cut);
}

INSTANTIATE_TEST_SUITE_P(Cuts, CutAtWordTest,
                         ::testing::Values(CutCase{"Hello wonderful world", 15, "Hello wonderful"},
                                           CutCase{"Hello wonderful world", 14, "Hello"},
                                           CutCase{"Artist - Title", 10, "Artist"},
                                           CutCase{"Abcdefghij", 5, "Abcde"},
                                           CutCase{"Short", 10, "Short"}));

SideTitles side_of(std::vector<Text> titles) {
  SideTitles side{"side A", std::move(titles), {}};
  for (std::size_t i = 0; i < side.titles.size(); ++i) {
    side.origins.push_back("list.txt:" + std::to_string(i + 1));
  }
  return side;
}

TEST(FitTitles, NamesTheFirstTitleThatNeedsASeventhLine) {
  // Each title fills a line of its own.
  SideTitles side = side_of(std::vector<Text>(7, std::string(52, 'x')));
  Told told;
  EXPECT_FALSE(fit_titles(side, false, told.diagnostics));
  EXPECT_EQ(told.lines.str(),
            "cassette-label-make: list.txt:7: title 7 \"" + std::string(52, 'x') +
                "\" is the first that does not fit on side A: its titles need 7 lines, 1 more "
                "than the label's 6\n");
}

TEST(FitTitles, ATitleLongerThanItsNumberAllowsIsToldWithTheLimit) {
  std::vector<Text> titles(10, "x");
  titles[8] = std::string(53, 'a');
  titles[9] = std::string(53, 'b');
  SideTitles side = side_of(titles);
  Told told;
  EXPECT_FALSE(fit_titles(side, false, told.diagnostics));
  EXPECT_EQ(told.lines.str(),
            "cassette-label-make: list.txt:10: title 10 is 1 character too long for the label "
            "(at most 52)\n");
}

TEST(FitTitles, ShortenCutsTheLongestTitlesUntilTheyFitAndTellsEachCut) {
  std::vector<Text> titles(7, "Twelve words of a long song title that goes on and on so far");
  titles[0] = "Short";
  SideTitles side = side_of(titles);
  Told told;
  const std::optional<LabelLines> lines = fit_titles(side, true, told.diagnostics);
  ASSERT_TRUE(lines);
  EXPECT_FALSE(told.diagnostics.failed());
  EXPECT_EQ(side.titles[0], "Short");
  std::vector<Text> numbered;
  for (std::size_t i = 0; i < side.titles.size(); ++i) {
    EXPECT_LE(side.titles[i].size(), 52u);
    numbered.push_back(number_title(integer_to_number(static_cast<int>(i) + 1), side.titles[i]));
  }
  EXPECT_EQ(title_lines(numbered).size(), 6u);
  EXPECT_EQ(*lines, pack_titles(numbered));
  EXPECT_NE(told.lines.str().find("list.txt:2: shortened to fit the label: \"Twelve words"),
            std::string::npos)
      << told.lines.str();
}

TEST(FitTitles, ALabelHoldsThirtyTitles) {
  SideTitles side = side_of(std::vector<Text>(31, "x"));
  Told told;
  EXPECT_FALSE(fit_titles(side, true, told.diagnostics));
  EXPECT_EQ(told.lines.str(),
            "cassette-label-make: side A: 31 titles, and a label holds at most 30\n");
}

}  // namespace
}  // namespace cassette::make
