/*
 * Feeds scripted keys to the label entry dialogue and checks the screen, the saved file and the
 * program state it leaves. A test queues its keys before it runs the dialogue, because nothing can
 * be typed once the run has begun. The run then either comes to its end, with every key used up,
 * or stops by exception at the first prompt without an answer, where the screen can be compared
 * row by row. Keys may carry an arrival time on the host clock, which places them inside a pause
 * or holds a prompt open. The state outlives a run, so one test can enter two labels in a row.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/main_menu.h"
#include "authoring/label_entry.h"
#include "authoring/title_lines.h"
#include "golden_files.h"
#include "program_host.h"
#include "screen_text.h"

namespace cassette::testing {
namespace {

using namespace std::chrono_literals;
using Answers = std::vector<std::string>;

const std::string name_heading = indented(19, "ENTER CASSETTE NAME");
const std::string count_heading = indented(29, "ENTER THE # OF TITLES");
// The longest title that fits under numbers 1 to 9 has 53 characters, as many as this guide has
// underscores.
const std::string title_guide = "? " + std::string(53, '_');
const std::string bottom_guide = "? " + std::string(57, '_');
const std::string mixtape_file = golden_file("mixtape.lbl");
// The file holds ten values: the cassette name, six title lines, two bottom lines and the side.
// The side comes last here although it is asked before the titles.
const std::string no_titles_file = label_file({"MIXTAPE", "", "", "", "", "", "", "LIVE", "", "A"});

class LabelEntry : public ProgramTest {
 protected:
  // Each answer typed and closed with Enter.
  void answer(const Answers& answers) {
    for (const std::string& text : answers) {
      // Key 13 is Enter, so an empty text still answers its prompt, with an empty value.
      keys().type(text).key(13);
    }
  }

  // The file name, the cassette name, the count and the side of a label
  // called MIXTAPE.
  void answer_up_to_titles(const std::string& count) { answer({"MIXTAPE", "MIXTAPE", count, "A"}); }

  // Holds the dialogue to exactly the scripted answers: one prompt too many ends the run with
  // ScriptExhausted, and one too few leaves keys over.
  void run_dialogue() {
    EXPECT_EQ(run([&] { create_label(state); }), 0);
    EXPECT_TRUE(keys().script_done());
  }

  // Runs until the dialogue waits for a key that the script does not have:
  // the display then shows what the user sees at that prompt.
  void run_until_waiting() {
    EXPECT_THROW(run([&] { create_label(state); }), ScriptExhausted);
  }

  // Keeps the screen as it is shown at every wait and pause.
  void record_waits() {
    // Answers that are already due are taken without a wait, so the first entry is the first
    // moment at which the dialogue had to stop, not its first prompt.
    host.display.on_show = [this](const Screen& screen) { waits.push_back(screen_text(screen)); };
  }

  const Screen& shown() const { return host.display.shown(); }
  std::string file(const std::string& host_name) { return drives.file_bytes(host_name); }

  std::vector<std::string> waits;
};

TEST_F(LabelEntry, MenuChoiceOneSavesTheLabelAndReturnsToTheMenu) {
  // The menu takes its choice without Enter. Once the label is saved, the menu asks again and
  // finds no key, which is the expected exception.
  keys().type("1");
  answer({"MIXTAPE", "MIXTAPE", "2", "A", "Alpha", "Beta", "LIVE", ""});
  EXPECT_THROW(run([&] { run_main_menu(state); }), ScriptExhausted);

  EXPECT_EQ(file("MIXTAPE.lbl"), mixtape_file);
  EXPECT_EQ(screen_text(shown()), rows({{10, indented(9, "<1> CREATE A LABEL")},
                                        {11, indented(9, "<2> PRINT LABELS")},
                                        {12, indented(9, "<3> EXIT PROGRAM")}}));
  // Light grey on blue, as the file-name screen left the colours.
  EXPECT_EQ(screen_colors(shown()), every_row("17*80"));
}

TEST_F(LabelEntry, NamePromptStandsUnderItsHeading) {
  answer({"MIXTAPE"});
  run_until_waiting();
  EXPECT_EQ(screen_text(shown()), rows({{11, name_heading}, {12, indented(17, "?")}}));
  // The question mark follows 17 blanks in column 18 and a blank follows it, which puts the cursor
  // in column 20.
  EXPECT_EQ(cursor_text(shown()), "12,20 normal");
}

TEST_F(LabelEntry, NameOfThirtySixIsRefusedAndAskedAgainAtTheTop) {
  const std::string too_long(36, 'n');
  answer({"MIXTAPE", too_long});
  record_waits();
  run_until_waiting();

  // The message is on view during the pause.
  ASSERT_FALSE(waits.empty());
  EXPECT_EQ(waits.front(), rows({{11, name_heading},
                                 {12, indented(17, "? ") + too_long},
                                 {15, indented(32, "TITLE TOO LONG")}}));
  // The tone starts at time zero because all keys were due at once and no time had passed before
  // the refusal.
  EXPECT_EQ(host.speaker.tones(),
            (std::vector<RecordingSpeaker::Tone>{{TimePoint{}, 800, 4 * system_tick}}));
  // The bounds leave the exact length of the pause open, but the tests that send keys at 300 ms
  // need it to last longer than that.
  EXPECT_GE(host.clock.slept(), 500ms);
  EXPECT_LE(host.clock.slept(), 2s);

  EXPECT_EQ(screen_text(shown()), rows({{1, name_heading}, {2, indented(17, "?")}}));
  EXPECT_EQ(cursor_text(shown()), "2,20 normal");
  // The file name has been answered by now, yet no file exists while the cassette name is still
  // being asked.
  EXPECT_FALSE(drives.has_file("MIXTAPE.lbl"));
}

// Keys that arrive during the pause are kept for the next prompt. The name of 35 characters is
// also the longest one accepted, as 36 are refused.
TEST_F(LabelEntry, NameTypedDuringThePauseAnswersTheRepeatedPrompt) {
  const std::string longest(35, 'n');
  answer({"MIXTAPE", longest + "x"});
  keys().at(TimePoint{} + 300ms);
  answer({longest, "0", "A", "LIVE", ""});
  run_dialogue();
  EXPECT_EQ(file("MIXTAPE.lbl"), label_file({longest, "", "", "", "", "", "", "LIVE", "", "A"}));
}

TEST_F(LabelEntry, BreakDuringThePauseStopsAtTheRepeatedPrompt) {
  answer({"MIXTAPE", std::string(36, 'n')});
  // The break takes effect only after the screen is cleared and the prompt repeated, hence its
  // message in row 3. The name typed after it is not taken: row 2 keeps its bare question mark.
  keys().at(TimePoint{} + 300ms).press_break();
  answer({"MIXTAPE"});
  EXPECT_EQ(run([&] { create_label(state); }), 0);
  EXPECT_EQ(screen_text(shown()),
            rows({{1, name_heading}, {2, indented(17, "?")}, {3, "*Break*"}}));
  EXPECT_FALSE(drives.has_file("MIXTAPE.lbl"));
}

TEST_F(LabelEntry, TitlePromptShowsTheNumberAndTheGuide) {
  answer_up_to_titles("2");
  run_until_waiting();
  EXPECT_EQ(screen_text(shown()), rows({{9, name_heading},
                                        {10, indented(17, "? MIXTAPE")},
                                        {20, count_heading},
                                        {21, indented(33, "? 2")},
                                        {22, "ENTER TITLE #  1"},
                                        {23, title_guide}}));
  // Column 3 is the first underscore, so the typed title replaces the guide from its start.
  EXPECT_EQ(cursor_text(shown()), "23,3 normal");
}

struct CountCase {
  const char* name;
  std::string count;
  Answers titles;
  std::string file;
};

void PrintTo(const CountCase& c, std::ostream* os) {
  *os << c.name;
}

class TitleCount : public LabelEntry, public ::testing::WithParamInterface<CountCase> {};

// A count below one asks for no title at all, and 2.5 asks for titles 1 and 2 but no third. An
// empty answer counts as zero.
TEST_P(TitleCount, AsksThatManyTitles) {
  answer_up_to_titles(GetParam().count);
  answer(GetParam().titles);
  answer({"LIVE", ""});
  run_dialogue();
  EXPECT_EQ(file("MIXTAPE.lbl"), GetParam().file);
}

INSTANTIATE_TEST_SUITE_P(Cases, TitleCount,
                         ::testing::Values(CountCase{"Zero", "0", {}, no_titles_file},
                                           CountCase{"Negative", "-1", {}, no_titles_file},
                                           CountCase{"Empty", "", {}, no_titles_file},
                                           CountCase{
                                               "Fraction", "2.5", {"Alpha", "Beta"}, mixtape_file}),
                         [](const auto& info) { return std::string(info.param.name); });

// Unlike a refused name, a refused count leaves the screen as it is and repeats only the question
// mark, without the heading.
TEST_F(LabelEntry, CountAboveThirtyIsAskedAgain) {
  answer({"MIXTAPE", "MIXTAPE", "31"});
  run_until_waiting();
  EXPECT_EQ(screen_text(shown()), rows({{10, name_heading},
                                        {11, indented(17, "? MIXTAPE")},
                                        {21, count_heading},
                                        {22, indented(33, "? 31")},
                                        {23, "?Redo from start"},
                                        {24, indented(33, "?")}}));
  EXPECT_EQ(cursor_text(shown()), "24,36 normal");
}

TEST_F(LabelEntry, ThirtyTitlesFillTheTable) {
  // 1E6 is refused just as 31 is, and the 30 answers the repeated prompt.
  answer({"MIXTAPE", "MIXTAPE", "1E6", "30", "A"});
  answer(Answers(30, "x"));
  answer({"LIVE", ""});
  run_dialogue();
  // Titles first to last, each " n. x ".
  const auto run_of = [](int first, int last) {
    std::string line;
    for (int i = first; i <= last; ++i) {
      line += " " + std::to_string(i) + ". x ";
    }
    return line;
  };
  // Titles 1 to 9 take 6 characters each, 54 in all, and title 10 would make 61. From there a
  // title takes 7, so eight make 56 and a ninth would make 63. Both totals exceed the 58 that a
  // single title may fill.
  EXPECT_EQ(state.label.lines,
            (LabelLines{run_of(1, 9), run_of(10, 17), run_of(18, 25), run_of(26, 30), "", ""}));
}

// 53 typed characters make 58 with " 9. " and the blank after, but 59 with " 10. ".
class LongestTitle : public LabelEntry {
 protected:
  void answer_through_title_ten() {
    answer_up_to_titles("10");
    answer(Answers(8, "x"));
    // The first is taken as title nine, the second is refused as title ten.
    answer({longest, longest});
  }
  const std::string longest = std::string(53, 'm');
};

TEST_F(LongestTitle, TooLongTitleIsRefusedAndAskedAgainBelowTheMessage) {
  answer_through_title_ten();
  run_until_waiting();
  EXPECT_EQ(screen_text(shown()), rows({{7, name_heading},
                                        {8, indented(17, "? MIXTAPE")},
                                        {18, count_heading},
                                        {19, indented(33, "? 10")},
                                        {20, "ENTER TITLE #  10"},
                                        {21, "? " + longest},
                                        {22, "TITLE TOO LONG--PLEASE SHORTEN"},
                                        {23, title_guide}}));
  EXPECT_EQ(cursor_text(shown()), "23,3 normal");
}

TEST_F(LongestTitle, FitsAsTitleNineButNotAsTitleTen) {
  answer_through_title_ten();
  // One character less gives 5 + 52 + 1 = 58, which fits as title ten.
  answer({longest.substr(1)});
  answer({"LIVE", ""});
  run_dialogue();
  EXPECT_EQ(state.titles[8], " 9. " + longest + " ");
  EXPECT_EQ(state.titles[9], " 10. " + longest.substr(1) + " ");
  EXPECT_EQ(state.label.lines, (LabelLines{" 1. x  2. x  3. x  4. x  5. x  6. x  7. x  8. x ",
                                           state.titles[8], state.titles[9], "", "", ""}));
}

TEST_F(LabelEntry, CommaIsTakenOnlyInsideQuotes) {
  // The name and the title are each typed twice: the bare comma is refused and the prompt
  // repeated, then the quoted form is accepted.
  answer({"MIXTAPE", "a,b", "\"a,b\"", "1", "A", "x,y", "\"x,y\"", "LIVE", ""});
  run_dialogue();
  // The quotes are not part of the value. The file puts them around a whole line that holds a
  // comma, number and blanks included, so that it reads back as one value.
  EXPECT_EQ(file("MIXTAPE.lbl"),
            label_file({"\"a,b\"", "\" 1. x,y \"", "", "", "", "", "", "LIVE", "", "A"}));
}

TEST_F(LabelEntry, BottomLineTooLongAsksBothLinesAgain) {
  answer_up_to_titles("0");
  answer({"LIVE", std::string(59, 'z')});
  run_until_waiting();
  // The new heading is written over the refused answer without erasing it. The answer filled 2 +
  // 59 = 61 columns and the heading with its blank covers 36, so 25 of the letters remain.
  EXPECT_EQ(screen_text(shown()),
            rows({{8, name_heading},
                  {9, indented(17, "? MIXTAPE")},
                  {19, count_heading},
                  {20, indented(33, "? 0")},
                  {21, "ENTER BOTTOM OF LABEL COPY  LINE  2"},
                  {22, "ENTER BOTTOM OF LABEL COPY  LINE  1 " + std::string(25, 'z')},
                  {23, bottom_guide}}));
  EXPECT_EQ(cursor_text(shown()), "23,3 normal");
}

TEST_F(LabelEntry, FileGetsTheBottomLinesAcceptedLast) {
  answer_up_to_titles("0");
  answer({"LIVE", std::string(59, 'z'), "NEW1", std::string(58, 'w')});
  run_dialogue();
  EXPECT_EQ(file("MIXTAPE.lbl"),
            label_file({"MIXTAPE", "", "", "", "", "", "", "NEW1", std::string(58, 'w'), "A"}));
}

TEST_F(LabelEntry, BreakKeepsWhatTheFileHasSoFar) {
  answer_up_to_titles("2");
  keys().type("Alp").press_break();
  EXPECT_EQ(run([&] { create_label(state); }), 0);
  // The name is in the file before the titles are asked. The half-typed title, the count and the
  // side are not.
  EXPECT_EQ(file("MIXTAPE.lbl"), label_file({"MIXTAPE"}));
  EXPECT_EQ(row_text(shown(), 23), "*Break*");
}

TEST_F(LabelEntry, SecondLabelShowsTheSideOfTheFirstAndOnlyItsOwnTitles) {
  answer_up_to_titles("11");
  answer(Answers(11, "abcdefgh"));
  answer({"LIVE", ""});
  run_dialogue();
  // Each title takes 13 or 14 characters, so four fill a line and the eleven reach the third.
  // Without text there, the test could not show that old lines are cleared.
  ASSERT_FALSE(state.label.lines[2].empty());

  record_waits();
  answer({"SECOND", "SECOND", "1"});
  // The side is answered later, so that the dialogue waits at its prompt.
  keys().at(host.clock.now() + 1s);
  answer({"", "Solo", "", ""});
  run_dialogue();

  ASSERT_FALSE(waits.empty());
  // The first three answers are due at once, so the first wait is at the side prompt, which still
  // shows the side of the first label.
  EXPECT_NE(waits.front().find("\nSIDE # A\n"), std::string::npos) << waits.front();
  // A bare Enter sets the side to empty; it does not keep the A on view.
  EXPECT_EQ(state.label.side, "");
  EXPECT_EQ(file("SECOND.lbl"),
            label_file({"SECOND", " 1. Solo ", "", "", "", "", "", "", "", ""}));
}

}  // namespace
}  // namespace cassette::testing
