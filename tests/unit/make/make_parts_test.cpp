// The label maker's parts: title formats, tape sides, the PC character set
// and the fit of a label.

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "make/plan/label_fit.h"
#include "make/plan/pc_text.h"
#include "make/plan/word_cuts.h"
#include "make/sides/tape_sides.h"
#include "make/sides/title_format.h"

namespace cassette::make {
namespace {

// The sink for messages that the fit tests read back. `lines` has to stay above `diagnostics`:
// members are built in the order of declaration, and `diagnostics` takes the stream when it is
// built. Each test makes its own, so it can compare the whole text without lines from another
// test.
struct Told {
  std::ostringstream lines;
  output::Diagnostics diagnostics{lines, "cassette-label-make"};
};

// The defaults stand for a source that tells neither duration nor number. With number 0, `{track}`
// shows the position in the list instead, and without seconds `{duration}` comes out empty.
tracks::Track track(const char* title, const char* artist, std::optional<int> seconds = {},
                    int number = 0) {
  tracks::Track made;
  made.title = title;
  made.artist = artist;
  made.seconds = seconds;
  made.number = number;
  return made;
}

// Keeps the text alone and drops the bounds of the artist part, which ArtistPartTest checks.
std::vector<std::string> texts(const std::vector<tracks::Track>& tracks,
                               const std::optional<std::string>& format) {
  std::vector<std::string> titles;
  for (const FormattedTitle& title : format_titles(tracks, format)) {
    titles.push_back(title.text);
  }
  return titles;
}

TEST(TitleFormat, ShowsTheArtistOnlyWhenTheArtistsDiffer) {
  EXPECT_EQ(texts({track("Go", "Ann"), track("Stay", "Ann")}, std::nullopt),
            (std::vector<std::string>{"Go", "Stay"}));
  // A track with an empty artist gets no joiner either: "Hum", not " - Hum".
  EXPECT_EQ(texts({track("Go", "Ann"), track("Stay", "Bob"), track("Hum", "")}, std::nullopt),
            (std::vector<std::string>{"Ann - Go", "Bob - Stay", "Hum"}));
}

TEST(TitleFormat, FillsEachFieldOfAGivenFormat) {
  // 185 seconds become 3:05. Of the three braces around artist, the outer two make one literal
  // brace and the inner one opens the field. "Stay" has number 0 and no seconds, so it shows its
  // position, 2, and leaves empty parentheses behind.
  EXPECT_EQ(texts({track("Go", "Ann", 185, 7), track("Stay", "Bob")},
                  "{track}. {title} ({duration}) {{{artist}}}"),
            (std::vector<std::string>{"7. Go (3:05) {Ann}", "2. Stay () {Bob}"}));
}

struct ArtistPartCase {
  const char* format;  // nullptr: the default format
  const char* title;
  // The stretch of the title that goes when the artist is taken out, joiner included. Empty means
  // that the title has nothing to take out.
  const char* artist_part;
  // Index into the two tracks of the test, counted from 0.
  std::size_t track = 0;
};

class ArtistPartTest : public ::testing::TestWithParam<ArtistPartCase> {};

TEST_P(ArtistPartTest, IsTheArtistWithWhatJoinsItToTheRest) {
  const auto format =
      GetParam().format ? std::optional<std::string>(GetParam().format) : std::nullopt;
  // The artists must differ, or the default format would leave out the artist and its case would
  // have no part to find. 236 seconds are the 3:56 in the expected titles.
  const std::vector<tracks::Track> tracks = {track("Relax", "Frankie", 236, 3), track("Go", "Ann")};
  const FormattedTitle title = format_titles(tracks, format).at(GetParam().track);
  EXPECT_EQ(title.text, GetParam().title);
  // The bounds are offsets into the finished text, the end being one past the last character, so
  // equal bounds give the empty part.
  EXPECT_EQ(title.text.substr(title.artist_begin, title.artist_end - title.artist_begin),
            GetParam().artist_part);
}

// What is left without the part must still read as a title: "3. Frankie - Relax" loses "Frankie -
// " and leaves "3. Relax", and "Relax (Frankie) 3:56" loses " (Frankie)" and leaves "Relax 3:56".
// So the joiner is taken sometimes from before the artist, sometimes from after it.
INSTANTIATE_TEST_SUITE_P(
    Formats, ArtistPartTest,
    ::testing::Values(
        ArtistPartCase{nullptr, "Frankie - Relax", "Frankie - "},
        ArtistPartCase{"{artist}: {title}", "Frankie: Relax", "Frankie: "},
        ArtistPartCase{"{title} ({artist})", "Relax (Frankie)", " (Frankie)"},
        ArtistPartCase{"{title} by {artist}", "Relax by Frankie", " by Frankie"},
        ArtistPartCase{"{track}. {artist} - {title}", "3. Frankie - Relax", "Frankie - "},
        ArtistPartCase{"{track} [{artist}] {title}", "3 [Frankie] Relax", " [Frankie]"},
        ArtistPartCase{"[{artist}] {title}", "[Frankie] Relax", "[Frankie] "},
        ArtistPartCase{"{title} ({artist}) {duration}", "Relax (Frankie) 3:56", " (Frankie)"},
        ArtistPartCase{"{title} - {artist} ({duration})", "Relax - Frankie (3:56)", " - Frankie"},
        ArtistPartCase{"{title} / {artist} / {duration}", "Relax / Frankie / 3:56", "Frankie / "},
        // The second track has no duration.
        ArtistPartCase{"{duration}({artist}) {title}", "(Ann) Go", "(Ann)", 1},
        // Without another field, the artist is all the title and stays.
        ArtistPartCase{"{artist}!", "Frankie!", ""},
        ArtistPartCase{"{title} ({duration})", "Relax (3:56)", ""}));

TEST(TitleFormat, RefusesAnUnknownFieldOrALoneBrace) {
  // An unknown name, a field never closed, a closing brace never opened, and a field without a
  // name.
  for (const char* format : {"{album}", "{title", "title}", "{}"}) {
    EXPECT_TRUE(title_format_problem(format).has_value()) << format;
  }
  // Doubled braces are literal text, so the x between them is not looked up as a field.
  EXPECT_FALSE(title_format_problem("{artist}: {title} {{x}}").has_value());
}

struct TapeCase {
  const char* text;
  std::optional<int> side_seconds;
};

class TapeTest : public ::testing::TestWithParam<TapeCase> {};

TEST_P(TapeTest, IsANamedCassetteOrMinutes) {
  const std::optional<TapeLength> tape = parse_tape(GetParam().text);
  // A refused text becomes nullopt here, so one comparison covers both the refusal and the length.
  EXPECT_EQ(tape ? std::optional(tape->side_seconds) : std::nullopt, GetParam().side_seconds);
}

// A side is half the tape: C46 gives 46 * 60 / 2 = 1380 seconds. A bare number is taken as minutes
// from 1 to 240, but after a C, in either case, the length must be a known one, so C100 is refused
// although 100 minutes would be in range.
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
  // Either the number of tracks on side A, or the message when the music does not fit the tape.
  std::variant<std::size_t, std::string> split;
};

class SideSplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SideSplitTest, SideATakesTracksWhileTheyFitItsHalf) {
  // The tape is dereferenced unchecked, so each case must name one that parse_tape accepts.
  EXPECT_EQ(split_sides(twelve_tracks, *parse_tape(GetParam().tape)), GetParam().split);
}

// Side A is filled first and the sides are not evened out, hence ten tracks against two on the
// C90. A side filled to the second still fits, as on the C46, where the excess is what side B
// lacks: 29:00 - 23:00 = 6:00.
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
  // The three tracks last 37:20 together, less than the tape's 60 minutes, so it is the single
  // track of 31:00 against a side of 30:00 that is refused.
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

// A hex escape runs on over every hex digit that follows, so a "d" right after one would become
// part of it. That is why one literal is split before "dz" and another writes the d as \x64.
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

// In plain letters, the PC set's upper half too becomes ASCII, as iconv transliterates it; it
// was asked for, so only a character the set lacks is a change to tell.
TEST(PcText, PlainLettersForTheUpperHalf) {
  PcTranscoder transcoder(PcTranscoder::Letters::plain);
  const struct {
    const char* utf8;
    const char* ascii;
    bool changed;
  } cases[] = {
      {"Caf\xC3\xA9 M\xC3\xBCller Ni\xC3\xB1o Stra\xC3\x9F"
       "e \xC3\x89t\xC3\xA9",
       "Cafe Muller Nino Strasse Ete", false},
      {"\xC5\x81\xC3\xB3"
       "dz",
       "Lodz", true},
      {"Plain", "Plain", false},
  };
  // One transcoder converts all the cases, so `changed` must belong to each call: "Plain" comes
  // after "Lodz", which sets it, and must still report false. The text may also grow, as ß becomes
  // "ss".
  for (const auto& [utf8, ascii, changed] : cases) {
    const PcTranscoder::Result result = transcoder.convert(utf8);
    EXPECT_EQ(result.text, ascii);
    EXPECT_EQ(result.changed, changed) << ascii;
  }
}

struct CutCase {
  const char* text;
  int longest;
  const char* cut;
};

class CutAtWordTest : public ::testing::TestWithParam<CutCase> {};

TEST_P(CutAtWordTest, CutsAtTheLastBlankWhereThereIsOne) {
  EXPECT_EQ(cut_at_word(GetParam().text, GetParam().longest), GetParam().cut);
}

// At 15 the cut falls exactly on a blank and keeps "wonderful"; at 14 it goes back to the blank
// before. A dash or small word left at the end goes too: "Best of the Yea" shrinks to "Best of
// the", then to "Best". The first word is kept even if it is such a word, as "The" shows.
INSTANTIATE_TEST_SUITE_P(Cuts, CutAtWordTest,
                         ::testing::Values(CutCase{"Hello wonderful world", 15, "Hello wonderful"},
                                           CutCase{"Hello wonderful world", 14, "Hello"},
                                           CutCase{"Artist - Title", 10, "Artist"},
                                           CutCase{"Best of the Year", 15, "Best"},
                                           // A first word longer than the line is the one word cut.
                                           CutCase{"Abcdefghij", 5, "Abcde"},
                                           CutCase{"Abcdefghij klm", 5, "Abcde"},
                                           // What stays with the first word when nothing else fits.
                                           CutCase{"The Quickest", 5, "The"},
                                           CutCase{"Short", 10, "Short"}));

// Origins run parallel to the titles and count from 1, so "list.txt:7" in a message belongs to
// title 7. The other remedy starts empty; a test that expects one in its message sets it before
// the fit.
SideTitles side_of(const std::vector<Text>& titles) {
  SideTitles side{"side A", {}, {}, ""};
  for (const Text& title : titles) {
    side.titles.push_back({"", "", title});
    side.origins.push_back("list.txt:" + std::to_string(side.origins.size() + 1));
  }
  return side;
}

TEST(FitTitles, NamesTheFirstTitleThatNeedsASeventhLine) {
  // Each title fills a line of its own.
  SideTitles side = side_of(std::vector<Text>(7, std::string(52, 'x')));
  Told told;
  side.other_remedy = "--split N";
  EXPECT_FALSE(fit_titles(side, false, told.diagnostics));
  EXPECT_EQ(told.lines.str(),
            "cassette-label-make: list.txt:7: title 7 \"" + std::string(52, 'x') +
                "\" is the first that does not fit on side A: its titles need 7 lines, 1 more "
                "than the label's 6; try --shorten or --split N\n");
}

// The number takes room from the title. Titles 9 and 10 are both 53 characters long, but only the
// one with the two-digit number is told, with its limit of 52.
TEST(FitTitles, ATitleLongerThanItsNumberAllowsIsToldWithTheLimit) {
  std::vector<Text> titles(10, "x");
  titles[8] = std::string(53, 'a');
  titles[9] = std::string(53, 'b');
  SideTitles side = side_of(titles);
  Told told;
  EXPECT_FALSE(fit_titles(side, false, told.diagnostics));
  EXPECT_EQ(told.lines.str(),
            "cassette-label-make: list.txt:10: title 10 is 1 character too long for the label "
            "(at most 52); try --shorten\n");
}

TEST(FitTitles, ShortenCutsTheLongestTitlesUntilTheyFitAndTellsEachCut) {
  // The long titles have 60 characters each, over the limit even alone on a line. Six of them and
  // "Short" must share six lines, so one line has to hold two titles.
  std::vector<Text> titles(7, "Twelve words of a long song title that goes on and on so far");
  titles[0] = "Short";
  SideTitles side = side_of(titles);
  Told told;
  const std::optional<FittedTitles> fitted = fit_titles(side, true, told.diagnostics);
  ASSERT_TRUE(fitted);
  // A cut is told as a message but is not a failure.
  EXPECT_FALSE(told.diagnostics.failed());
  EXPECT_EQ(fitted->titles[0], "Short");
  std::vector<Text> numbered;
  for (std::size_t i = 0; i < fitted->titles.size(); ++i) {
    EXPECT_LE(fitted->titles[i].size(), 52u);
    // Numbers the titles again from 1, as the label does, so that the packing below measures them
    // with their numbers and can be compared with the lines that the fit returned.
    numbered.push_back(number_title(integer_to_number(static_cast<int>(i) + 1), fitted->titles[i]));
  }
  EXPECT_EQ(title_lines(numbered).size(), 6u);
  EXPECT_EQ(fitted->lines, pack_titles(numbered));
  EXPECT_NE(told.lines.str().find("list.txt:2: shortened to fit the label: \"Twelve words"),
            std::string::npos)
      << told.lines.str();
}

TEST(FitTitles, TitlesThatNeedASeventhLineEvenShortenedAreRefused) {
  // Each title is cut to its first word, and then two go on a line: thirty need 15 lines, six
  // lines hold twelve, and the thirteenth is the first left over. The message no longer offers
  // --shorten, which is already in use here.
  SideTitles side = side_of(std::vector<Text>(30, "Supercalifragilistic Expialidocious"));
  side.other_remedy = "--split N";
  Told told;
  EXPECT_FALSE(fit_titles(side, true, told.diagnostics));
  EXPECT_EQ(told.lines.str(),
            "cassette-label-make: list.txt:13: title 13 \"Supercalifragilistic\" is the first "
            "that does not fit on side A, even shortened: its titles need 15 lines, 9 more than "
            "the label's 6; try --split N\n");
}

TEST(FitTitles, ALabelHoldsThirtyTitles) {
  // One-letter titles keep the length of the text out of it: the count alone is refused, and
  // shortening cannot help.
  SideTitles side = side_of(std::vector<Text>(31, "x"));
  Told told;
  EXPECT_FALSE(fit_titles(side, true, told.diagnostics));
  EXPECT_EQ(told.lines.str(),
            "cassette-label-make: side A: 31 titles, and a label holds at most 30\n");
}

}  // namespace
}  // namespace cassette::make
