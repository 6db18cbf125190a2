// The sides of a tape: the split rules on the track lists of real records, the options they
// need, and the fields of a side's lines.

#include "make/sides/side_plan.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "make/sides/side_fields.h"
#include "records.h"

namespace cassette::make {
namespace {

using records::tracks_of;

// told holds what the planner wrote to its diagnostics, so a case can check a refusal word for
// word, or check that a plan came with nothing said.
struct Planned {
  std::optional<SidePlan> plan;
  std::string told;
};

// Runs plan_sides on the records as if each were a source of its own. A null tape means that none
// was given, and an empty split leaves the choice of rule to the planner.
Planned plan(const std::vector<const records::Record*>& records, const char* tape,
             std::optional<SplitRule> split) {
  tracks::SourceTracks read{tracks_of(records), false, "Mix"};
  SideOptions options;
  for (std::size_t i = 0; i < records.size(); ++i) {
    // Names count from 1 in the records' order, record1.m3u and then record2.m3u, since the
    // refusals name the source at fault.
    options.sources.push_back("record" + std::to_string(i + 1) + ".m3u");
  }
  options.tape = tape ? parse_tape(tape) : std::nullopt;
  options.split = split;
  std::ostringstream told;
  output::Diagnostics diagnostics(told, "cassette-label-make");
  // told is filled only after this call, because the stream holds nothing until plan_sides has
  // run.
  Planned planned{plan_sides(read, options, diagnostics), ""};
  planned.told = told.str();
  return planned;
}

// Each side as "A 10 36:51", its letter, count of tracks and running time.
std::vector<std::string> sides_of(const SidePlan& plan) {
  std::vector<std::string> sides;
  for (const PlannedSide& side : plan.sides) {
    // 2211 seconds give 36 minutes, then 51 / 10 = 5 and 2211 % 10 = 1, so "36:51". The last digit
    // needs no % 60, as 60 is a multiple of 10. Two separate digits keep the zero of "59:04".
    sides.push_back(side.letter + " " + std::to_string(side.count) + " " +
                    (side.seconds ? std::to_string(*side.seconds / 60) + ":" +
                                        std::to_string(*side.seconds % 60 / 10) +
                                        std::to_string(*side.seconds % 10)
                                  : "?"));
  }
  return sides;
}

const SplitRule by_sources{SplitRule::Kind::sources, 0};

SplitRule after(std::size_t tracks) {
  return {SplitRule::Kind::count, tracks};
}

// The expected sides are written as sides_of prints them. A null tape and an empty split are cases
// of their own, not values left out.
struct SplitCase {
  const char* case_name;
  std::vector<const records::Record*> records;
  const char* tape;
  std::optional<SplitRule> split;
  std::vector<std::string> sides;
};

// gtest finds this by the type of its argument and shows the case by its name; without it a
// failure would print the bytes of the struct.
void PrintTo(const SplitCase& split, std::ostream* os) {
  *os << split.case_name;
}

class SplitTest : public ::testing::TestWithParam<SplitCase> {};

// The plan is asserted first because the next line reads through it. A plan that works must also
// be silent, so a stray warning fails the case.
TEST_P(SplitTest, SharesTheTracksOutByTheRule) {
  const Planned planned = plan(GetParam().records, GetParam().tape, GetParam().split);
  ASSERT_TRUE(planned.plan) << planned.told;
  EXPECT_EQ(sides_of(*planned.plan), GetParam().sides);
  EXPECT_EQ(planned.told, "");
}

const std::vector<const records::Record*> two_records = {&records::the_queen_is_dead,
                                                         &records::remain_in_light};

// Filled on a C90, side A grows from 36:51 by a track of 5:46 to 42:37 of its 45:00, and side B
// keeps 39:48 less 5:46, which is 34:02. With neither tape nor split there is one side without a
// letter, hence the blank that starts " 14 59:04". gtest needs the names from the lambda to be
// unique and without spaces.
INSTANTIATE_TEST_SUITE_P(
    Records, SplitTest,
    ::testing::Values(
        // Side A takes the second record's first track, since it fits.
        SplitCase{"TwoRecordsFilledOnAC90",
                  two_records,
                  "C90",
                  std::nullopt,
                  {"A 11 42:37", "B 7 34:02"}},
        SplitCase{"TwoRecordsOneASideOfAC90",
                  two_records,
                  "C90",
                  by_sources,
                  {"A 10 36:51", "B 8 39:48"}},
        SplitCase{"TwoRecordsOneASideWithoutATape",
                  two_records,
                  nullptr,
                  by_sources,
                  {"A 10 36:51", "B 8 39:48"}},
        SplitCase{"CompilationAfterTrack6OnAC90",
                  {&records::eighties},
                  "C90",
                  after(6),
                  {"A 6 24:43", "B 8 34:21"}},
        SplitCase{"CompilationAfterTrack6",
                  {&records::eighties},
                  nullptr,
                  after(6),
                  {"A 6 24:43", "B 8 34:21"}},
        SplitCase{
            "CompilationOnOneLabel", {&records::eighties}, nullptr, std::nullopt, {" 14 59:04"}}),
    [](const auto& info) { return std::string(info.param.case_name); });

// Whether titles carry the artist is decided for each source when the split is by sources: the
// first record has one artist and shows bare titles, the compilation shows both.
TEST(SplitBySources, EachRecordShowsItsArtistOnlyWhereItsOwnArtistsDiffer) {
  const Planned planned =
      plan({&records::the_queen_is_dead, &records::eighties}, nullptr, by_sources);
  ASSERT_TRUE(planned.plan);
  EXPECT_EQ(planned.plan->titles.front().text, "The Queen Is Dead");
  EXPECT_EQ(planned.plan->titles.back().text, "Dexys Midnight Runners - Come On Eileen");
  // Filled, the tape's tracks are one list of differing artists.
  const Planned filled =
      plan({&records::the_queen_is_dead, &records::eighties}, "C120", std::nullopt);
  // The first record's titles gain "The Smiths - " here although its tracks are the same, because
  // the compilation's artists now count in the same list.
  ASSERT_TRUE(filled.plan) << filled.told;
  EXPECT_EQ(filled.plan->titles.front().text, "The Smiths - The Queen Is Dead");
}

// told is the whole output, with the program's name before each line and a newline after it.
struct RefusedCase {
  const char* case_name;
  std::vector<const records::Record*> records;
  const char* tape;
  std::optional<SplitRule> split;
  const char* told;
};

void PrintTo(const RefusedCase& refused, std::ostream* os) {
  *os << refused.case_name;
}

class RefusedSplitTest : public ::testing::TestWithParam<RefusedCase> {};

// Comparing the whole text also catches a line too many. Two sides at fault give two lines, so the
// check of side B still runs after side A has failed.
TEST_P(RefusedSplitTest, IsOneLineForEachSideThatCannotBe) {
  const Planned planned = plan(GetParam().records, GetParam().tape, GetParam().split);
  EXPECT_FALSE(planned.plan);
  EXPECT_EQ(planned.told, GetParam().told);
}

// The excess is the side's music less half the tape: 47:19 on a C90 is 2:19 over 45:00, and 36:00
// on a C60 is 6:00 over 30:00. When filling a C46, side A holds 20:28 of the 59:04, so side B is
// left with 38:36, 15:36 over 23:00.
INSTANTIATE_TEST_SUITE_P(
    Records, RefusedSplitTest,
    ::testing::Values(
        RefusedCase{"ASecondRecordTooLongForItsSide",
                    {&records::the_queen_is_dead, &records::hounds_of_love},
                    "C90",
                    by_sources,
                    "cassette-label-make: record2.m3u: 47:19 of music for side B, 2:19 more "
                    "than a side of the C90 (45:00)\n"},
        RefusedCase{"BothRecordsTooLong",
                    {&records::hounds_of_love, &records::hounds_of_love},
                    "C90",
                    by_sources,
                    "cassette-label-make: record1.m3u: 47:19 of music for side A, 2:19 more "
                    "than a side of the C90 (45:00)\n"
                    "cassette-label-make: record2.m3u: 47:19 of music for side B, 2:19 more "
                    "than a side of the C90 (45:00)\n"},
        RefusedCase{"ASplitThatOverfillsSideA",
                    {&records::eighties},
                    "C60",
                    after(8),
                    "cassette-label-make: --split 8: side A would run 36:00, 6:00 more than a "
                    "side of the C60 (30:00)\n"},
        RefusedCase{"ASplitThatLeavesSideBEmpty",
                    {&records::eighties},
                    nullptr,
                    after(14),
                    "cassette-label-make: --split 14: the sources hold 14 tracks, so side B "
                    "would have none\n"},
        RefusedCase{"TheMusicTooLongForTheTape",
                    {&records::eighties},
                    "C46",
                    std::nullopt,
                    "cassette-label-make: the music is 15:36 too long for the C46: side B "
                    "would run 38:36 of 23:00\n"}),
    [](const auto& info) { return std::string(info.param.case_name); });

TEST(SplitBySources, ASourceWithoutTracksIsNamed) {
  tracks::SourceTracks read{tracks_of({&records::remain_in_light}), false, "Mix"};
  SideOptions options{{"empty.txt", "remain.m3u"}, std::nullopt, std::nullopt, by_sources, {}};
  // A track's source is an index from 0 into options.sources. With every track moved to 1,
  // remain.m3u has them all and empty.txt, at 0, has none.
  for (tracks::Track& track : read.tracks) {
    track.source = 1;
  }
  std::ostringstream told;
  output::Diagnostics diagnostics(told, "cassette-label-make");
  EXPECT_FALSE(plan_sides(read, options, diagnostics));
  EXPECT_EQ(told.str(), "cassette-label-make: empty.txt: no tracks for side A\n");
}

// These checks need only the options, before any track is read. An empty result means no problem:
// filling is accepted once a tape is given, and a split by sources needs exactly two sources but
// no tape, with "-" counting as one of them.
TEST(SideOptions, ASplitNeedsWhatItSharesTheTracksOutBy) {
  const SplitRule fill{SplitRule::Kind::fill, 0};
  EXPECT_EQ(side_options_problem({{"a.m3u"}, {}, {}, fill, {}}),
            "--split auto fills side A by the tape's length: it needs --tape");
  EXPECT_EQ(
      side_options_problem({{"a.m3u", "b.m3u", "c.m3u"}, {}, parse_tape("C90"), by_sources, {}}),
      "--split sources puts one source on each side: it needs two sources, not 3");
  EXPECT_EQ(side_options_problem({{"a.m3u"}, {}, parse_tape("C90"), fill, {}}), std::nullopt);
  EXPECT_EQ(side_options_problem({{"a.m3u", "-"}, {}, {}, by_sources, {}}), std::nullopt);
}

// The word or number must match as a whole: a sign, a trailing blank, a capital or an empty text
// is refused, and so is a side A of 0 tracks.
TEST(SplitRule, IsAutoSourcesOrANumberOfTracksForSideA) {
  EXPECT_EQ(parse_split("auto")->kind, SplitRule::Kind::fill);
  EXPECT_EQ(parse_split("sources")->kind, SplitRule::Kind::sources);
  EXPECT_EQ(parse_split("6")->side_a_tracks, 6u);
  for (const char* refused : {"0", "-1", "+6", "6 ", "", "Sources", "six"}) {
    EXPECT_FALSE(parse_split(refused)) << refused;
  }
}

// text holds the results for both sides, joined by " | ".
struct FieldCase {
  const char* format;
  const char* text;
};

class SideFieldTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(SideFieldTest, FillsTheSidesArtistRunningTimeAndTape) {
  const std::vector<tracks::Track> tracks =
      tracks_of({&records::the_queen_is_dead, &records::eighties});
  // Each side is its letter, first track, count and seconds. Side B starts at track 10, where the
  // ten of side A end; 2211 is 36:51 and 3544 is 59:04.
  const std::vector<PlannedSide> sides = {{"A", 0, 10, 2211}, {"B", 10, 14, 3544}};
  std::string texts;
  for (const PlannedSide& side : sides) {
    const SideText filled = side_text(GetParam().format, side, tracks, parse_tape("C120"));
    EXPECT_FALSE(filled.problem);
    texts += (texts.empty() ? "" : " | ") + filled.text;
  }
  EXPECT_EQ(texts, GetParam().text);
}

// In "{{{total}}}" the outer pairs are escaped braces around the field, so 36:51 prints as
// {36:51}. A side whose tracks have different artists becomes "Various Artists", and a format
// without fields is kept as it is.
INSTANTIATE_TEST_SUITE_P(Formats, SideFieldTest,
                         ::testing::Values(FieldCase{"{artist}", "The Smiths | Various Artists"},
                                           FieldCase{"{tape} {{{total}}}",
                                                     "C120 {36:51} | C120 {59:04}"},
                                           FieldCase{"LIVE", "LIVE | LIVE"}));

// The flag tells whether a tape is given, which matters only to {tape}. An unknown field and a
// brace left open get the same message.
TEST(SideFields, AreRefusedWhereTheyCannotBeFilled) {
  EXPECT_EQ(side_text_problem("{tape}", false), "{tape} needs --tape");
  EXPECT_EQ(side_text_problem("{title}", true),
            "a side's line may hold only {artist}, {total} and {tape} ({{ and }} for braces)");
  EXPECT_EQ(side_text_problem("{total} {", true),
            "a side's line may hold only {artist}, {total} and {tape} ({{ and }} for braces)");
  EXPECT_EQ(side_text_problem("{artist} {total} {tape}", true), std::nullopt);
  std::vector<tracks::Track> tracks = tracks_of({&records::eighties});
  // Index 3 is the fourth track, which the message calls 1:4, source and track both counted from
  // 1. One missing duration is enough to refuse {total}.
  tracks[3].seconds.reset();
  const SideText filled = side_text("{total}", {"", 0, 14, std::nullopt}, tracks, std::nullopt);
  EXPECT_EQ(filled.problem, "{total} needs every track's duration, and record 1:4 has none");
}

}  // namespace
}  // namespace cassette::make
