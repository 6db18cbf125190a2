/*
 * Queues keystrokes as a script, runs edit_line on it, and checks the line returned, the screen,
 * the cursor and the tones. Nothing happens while the script is being built; the keys act once
 * edit_line reads them. A run ends by Enter, which returns the line, by a break, which throws
 * BreakStop, or by the script running out during a wait, which throws ScriptExhausted. Cursor
 * positions matter throughout, since a typed character replaces the one under the cursor unless
 * insert mode is on.
 */
#include <optional>
#include <string>
#include <vector>

#include "console_fixture.h"
#include "services/console/line_editor.h"
#include "services/runtime/run_error.h"

namespace cassette::testing {
namespace {

namespace scan {
// These keys have no character code. They are sent with extended(), or as a Key whose code is 0
// and whose scan holds the number.
constexpr std::uint8_t f1 = 59;
constexpr std::uint8_t f10 = 68;
constexpr std::uint8_t home = 71;
constexpr std::uint8_t up = 72;
constexpr std::uint8_t page_up = 73;
constexpr std::uint8_t left = 75;
constexpr std::uint8_t right = 77;
constexpr std::uint8_t end = 79;
constexpr std::uint8_t down = 80;
constexpr std::uint8_t ins = 82;
constexpr std::uint8_t del = 83;
constexpr std::uint8_t ctrl_left = 115;
constexpr std::uint8_t ctrl_right = 116;
constexpr std::uint8_t ctrl_end = 117;
constexpr std::uint8_t ctrl_page_down = 118;
constexpr std::uint8_t ctrl_home = 119;
}  // namespace scan

// Keeps the pitches in playing order and drops the times and lengths, for tests that ask only
// which sound was made.
std::vector<int> tone_hertz(const std::vector<RecordingSpeaker::Tone>& tones) {
  std::vector<int> hertz;
  for (const auto& tone : tones) {
    hertz.push_back(tone.hertz);
  }
  return hertz;
}

// The editor refuses a key with these two tones, which tells a refusal from the single 800 hertz
// tone of the console's beep.
const std::vector<int> editor_bell_tones{1000, 500};
const std::vector<int> beep_tone{800};

class LineEditorTest : public ConsoleTest {
 protected:
  void press(Key key) {
    // A code of 0 selects the scan number; with any other code the scan number is ignored. A plain
    // character 0 therefore can't be pressed through this helper.
    if (key.code == 0) {
      keys().extended(key.scan);
    } else {
      keys().key(key.code);
    }
  }
  void left(int times) {
    for (int i = 0; i < times; ++i) {
      keys().extended(scan::left);
    }
  }
  // Edits until the script runs out, for what the editor shows while it waits.
  void edit_until_the_script_ends() { EXPECT_THROW(edit_line(console), ScriptExhausted); }
};

// The line and the row are given apart because they can differ: a control code is returned as its
// byte but shows as "~" on the screen.
struct KeyCase {
  const char* name;
  Key key;
  Text line;
  std::string row;
  std::vector<int> tones;
};

class KeyTable : public LineEditorTest, public ::testing::WithParamInterface<KeyCase> {};

// Each key acts on "abcd" with the cursor on the "c"; then "Z" is typed
// where the key has left the cursor, in whatever mode it has left.
TEST_P(KeyTable, ActsOnTheLineAsTheKeySays) {
  keys().type("abcd");
  left(2);
  press(GetParam().key);
  keys().type("Z\r");
  EXPECT_EQ(edit_line(console), GetParam().line);
  EXPECT_EQ(row_text(screen(), 1), GetParam().row);
  EXPECT_EQ(tone_hertz(tones()), GetParam().tones);
}

// Z shows both the position and the mode. After Backspace the line is "acd" with the cursor on the
// "c", so Z gives "aZd". After Tab, blanks fill columns 3 to 7 over "cd" and Z lands in column 8.
// After Ins, Z pushes "cd" right and replaces nothing. A refused key leaves Z to replace the "c".
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTable,
    ::testing::Values(KeyCase{"Left", {0, scan::left}, "aZcd", "aZcd", {}},
                      KeyCase{"CtrlRightBracket", {29, 0}, "aZcd", "aZcd", {}},
                      KeyCase{"Right", {0, scan::right}, "abcZ", "abcZ", {}},
                      KeyCase{"CtrlBackslash", {28, 0}, "abcZ", "abcZ", {}},
                      KeyCase{"End", {0, scan::end}, "abcdZ", "abcdZ", {}},
                      KeyCase{"CtrlN", {14, 0}, "abcdZ", "abcdZ", {}},
                      KeyCase{"CtrlEnd", {0, scan::ctrl_end}, "abZ", "abZ", {}},
                      KeyCase{"CtrlE", {5, 0}, "abZ", "abZ", {}},
                      KeyCase{"Ins", {0, scan::ins}, "abZcd", "abZcd", {}},
                      KeyCase{"CtrlR", {18, 0}, "abZcd", "abZcd", {}},
                      KeyCase{"Del", {0, scan::del}, "abZ", "abZ", {}},
                      KeyCase{"DelCode", {127, 0}, "abZ", "abZ", {}},
                      KeyCase{"Backspace", {8, 0}, "aZd", "aZd", {}},
                      KeyCase{"CtrlPgDn", {0, scan::ctrl_page_down}, "ab\x01Z", "ab~Z", {}},
                      KeyCase{"CtrlA", {1, 0}, "ab\x01Z", "ab~Z", {}},
                      KeyCase{"Tab", {9, 0}, "ab     Z", "ab     Z", {}},
                      KeyCase{"Esc", {27, 0}, "Z", "Z", {}},
                      KeyCase{"Letter", {'x', 0}, "abxZ", "abxZ", {}},
                      KeyCase{"CtrlD", {4, 0}, "ab\x04Z", "ab~Z", {}},
                      KeyCase{"Code255", {255, 0}, "ab\xFFZ", "ab~Z", {}},
                      // Code 7 is held but only beeps: the Z that follows takes its cell.
                      KeyCase{"CtrlG", {7, 0}, "ab\x07Z", "abZd", beep_tone},
                      KeyCase{"Home", {0, scan::home}, "abZd", "abZd", editor_bell_tones},
                      KeyCase{"CtrlHome", {0, scan::ctrl_home}, "abZd", "abZd", editor_bell_tones},
                      KeyCase{"Up", {0, scan::up}, "abZd", "abZd", editor_bell_tones},
                      KeyCase{"Down", {0, scan::down}, "abZd", "abZd", editor_bell_tones},
                      KeyCase{"CtrlLeft", {0, scan::ctrl_left}, "abZd", "abZd", editor_bell_tones},
                      KeyCase{
                          "CtrlRight", {0, scan::ctrl_right}, "abZd", "abZd", editor_bell_tones},
                      KeyCase{"F1", {0, scan::f1}, "abZd", "abZd", editor_bell_tones},
                      KeyCase{"F10", {0, scan::f10}, "abZd", "abZd", editor_bell_tones},
                      KeyCase{"PgUp", {0, scan::page_up}, "abZd", "abZd", editor_bell_tones},
                      KeyCase{"AltX", {0, 45}, "abZd", "abZd", editor_bell_tones},
                      KeyCase{"CtrlB", {2, 0}, "abZd", "abZd", editor_bell_tones},
                      KeyCase{"CtrlF", {6, 0}, "abZd", "abZd", editor_bell_tones},
                      KeyCase{"CtrlJ", {10, 0}, "abZd", "abZd", editor_bell_tones},
                      KeyCase{"CtrlK", {11, 0}, "abZd", "abZd", editor_bell_tones},
                      KeyCase{"CtrlL", {12, 0}, "abZd", "abZd", editor_bell_tones},
                      KeyCase{"CtrlCaret", {30, 0}, "abZd", "abZd", editor_bell_tones},
                      KeyCase{"CtrlUnderscore", {31, 0}, "abZd", "abZd", editor_bell_tones},
                      // Enter returns the whole line wherever the cursor stands.
                      KeyCase{"Enter", {13, 0}, "abcd", "abcd", {}}),
    [](const auto& info) { return info.param.name; });

TEST_F(LineEditorTest, TheTwoTonesOfTheBellEachWaitForTheSoundBefore) {
  // This beep is already sounding for four ticks when F1 is refused, so the 1000 hertz tone starts
  // at tick 4 and the 500 hertz tone at tick 5.
  console.beep();
  keys().extended(scan::f1).type("\r");
  edit_line(console);
  const Duration tick = system_tick;
  EXPECT_EQ(tones(), (std::vector<RecordingSpeaker::Tone>{{TimePoint{}, 800, 4 * tick},
                                                          {TimePoint{4 * tick}, 1000, tick},
                                                          {TimePoint{5 * tick}, 500, tick}}));
  // Editing goes on while the second tone sounds.
  EXPECT_EQ(host.clock.now(), TimePoint{5 * tick});
}

TEST_F(LineEditorTest, EnterLeavesTheScreenAndTheHiddenCursorWhereTheyAre) {
  keys().type("hello");
  left(3);
  keys().type("\r");
  EXPECT_EQ(edit_line(console), "hello");
  EXPECT_EQ(screen_text(screen()), rows({{1, "hello"}}));
  // After "hello" the cursor is in column 6 and three steps left bring it to 3. Enter does not
  // move it to the end of the text or to a new row; that is left to the caller.
  EXPECT_EQ(cursor_text(screen()), "1,3 hidden");
}

struct ModeCase {
  const char* name;
  Key key;
  CursorShape shape;
};

class InsertMode : public LineEditorTest, public ::testing::WithParamInterface<ModeCase> {};

// The cursor mark shown while the editor waits tells the mode.
TEST_P(InsertMode, IsSwitchedOffOnlyByTheMovingAndEndingKeys) {
  keys().type("abcd");
  left(2);
  // Insert mode is on before the key under test, so a normal cursor at the end means that this key
  // switched it off.
  keys().extended(scan::ins);
  press(GetParam().key);
  edit_until_the_script_ends();
  // The shape is read from the display, which holds what was shown during the last wait.
  EXPECT_EQ(host.display.shown().cursor, GetParam().shape);
}

// The arrow, End and Ctrl-End keys are pressed here by their control codes. A refused key such as
// F1 sounds the bell but keeps the mode, and so do the editing keys Backspace, Del and Tab.
INSTANTIATE_TEST_SUITE_P(
    Keys, InsertMode,
    ::testing::Values(ModeCase{"Left", {29, 0}, CursorShape::normal},
                      ModeCase{"Right", {28, 0}, CursorShape::normal},
                      ModeCase{"End", {14, 0}, CursorShape::normal},
                      ModeCase{"CtrlEnd", {5, 0}, CursorShape::normal},
                      ModeCase{"Esc", {27, 0}, CursorShape::normal},
                      ModeCase{"InsAgain", {0, scan::ins}, CursorShape::normal},
                      ModeCase{"Backspace", {8, 0}, CursorShape::insert},
                      ModeCase{"Del", {0, scan::del}, CursorShape::insert},
                      ModeCase{"Tab", {9, 0}, CursorShape::insert},
                      ModeCase{"Bell", {0, scan::up}, CursorShape::insert},
                      ModeCase{"UnknownKey", {0, scan::f1}, CursorShape::insert},
                      ModeCase{"Character", {'x', 0}, CursorShape::insert}),
    [](const auto& info) { return info.param.name; });

TEST_F(LineEditorTest, ShowsTheCursorWhileItWaitsAndHidesItAfterEachKey) {
  console.locate(2, 5, 0);
  keys().type("ab");
  edit_until_the_script_ends();
  EXPECT_EQ(cursor_text(host.display.shown()), "2,7 normal");
  // The exception leaves the editor in the middle of a wait, so the screen still has the visible
  // cursor.
  EXPECT_EQ(screen().cursor, CursorShape::normal);
}

TEST_F(LineEditorTest, InsertingInTheMiddlePushesTheRestRightUntilLeftEndsIt) {
  keys().type("abcd");
  left(2);
  keys().extended(scan::ins).type("XY");
  // After "XY" the line is "abXYcd" with the cursor on the "c". One step left puts it on the "Y"
  // and ends insert mode, so Z replaces the "Y".
  left(1);
  keys().type("Z\r");
  EXPECT_EQ(edit_line(console), "abXZcd");
  EXPECT_EQ(screen_text(screen()), rows({{1, "abXZcd"}}));
  EXPECT_EQ(cursor_text(screen()), "1,5 hidden");
}

TEST_F(LineEditorTest, KeysAtTheEdgesOfTheLineDoNothingAndStaySilent) {
  keys().type("ab");
  keys().extended(scan::right).extended(scan::del);
  // Two steps reach the "a" and the third has nowhere to go. Backspace then finds nothing to its
  // left, and Z replaces the "a".
  left(3);
  keys().key(8).type("Z\r");
  EXPECT_EQ(edit_line(console), "Zb");
  EXPECT_EQ(row_text(screen(), 1), "Zb");
  EXPECT_TRUE(tones().empty());
}

TEST_F(LineEditorTest, DeletingMovesTheRestLeftAndBlanksTheOldLastCell) {
  keys().type("abcdef");
  // The cursor stands on the "c", and the two deletions take "c" and then the "d" that moved into
  // its place.
  left(4);
  keys().extended(scan::del).extended(scan::del);
  // The end has moved back two cells.
  keys().extended(scan::end).type("!\r");
  EXPECT_EQ(edit_line(console), "abef!");
  EXPECT_EQ(row_text(screen(), 1), "abef!");
}

TEST_F(LineEditorTest, CtrlEndCutsTheLineAndMakesTheCursorItsEnd) {
  keys().type("abcdef");
  left(3);
  keys().extended(scan::ctrl_end);
  // Stepping back first makes End do some work. It must stop after the "c"; if it still used the
  // old length, "!" would land in column 7.
  left(1);
  keys().extended(scan::end).type("!\r");
  EXPECT_EQ(edit_line(console), "abc!");
  EXPECT_EQ(row_text(screen(), 1), "abc!");
}

TEST_F(LineEditorTest, EscBlanksTheTypedTextAndStartsAgainAtTheSamePlace) {
  console.locate(3, 7, 0);
  keys().type("hello");
  keys().key(27);
  edit_until_the_script_ends();
  EXPECT_EQ(screen_text(screen()), rows({}));
  EXPECT_EQ(cursor_text(screen()), "3,7 normal");
}

TEST_F(LineEditorTest, LeftAndRightCrossRowEnds) {
  keys().type(std::string(85, 'w'));
  // The 85 characters leave the cursor at index 85, so six steps back reach index 79, the last
  // cell of row 1. Typing "A" there wraps to row 2, and the left and right steps cross the same
  // row end both ways.
  left(6);
  keys().type("A");  // on row 1, column 80
  left(1);
  keys().extended(scan::right).type("B\r");
  EXPECT_EQ(edit_line(console), std::string(79, 'w') + "AB" + "wwww");
  EXPECT_EQ(row_text(screen(), 1), std::string(79, 'w') + "A");
  EXPECT_EQ(row_text(screen(), 2), "Bwwww");
  EXPECT_EQ(cursor_text(screen()), "2,2 hidden");
}

struct TabCase {
  int column;
  int blanks;
};

class TabKey : public LineEditorTest, public ::testing::WithParamInterface<TabCase> {};

TEST_P(TabKey, EntersBlanksUpToTheNextMultipleOfEight) {
  console.locate(1, GetParam().column, 0);
  keys().key(9).type("\r");
  EXPECT_EQ(edit_line(console), std::string(GetParam().blanks, ' '));
  EXPECT_EQ(screen().cursor_column, GetParam().column + GetParam().blanks);
}

// The stops here are columns 8, 16 and so on, one less than those of the console's own tab code:
// from column 1 the key enters seven blanks and stops on column 8. On a stop it goes on to the
// next one, so column 8 gives eight blanks.
INSTANTIATE_TEST_SUITE_P(Columns, TabKey,
                         ::testing::Values(TabCase{3, 5}, TabCase{8, 8}, TabCase{1, 7},
                                           TabCase{79, 1}));

TEST_F(LineEditorTest, ATabThatWouldReachTwoHundredFiftyFiveOnlySoundsTheBell) {
  // 246 characters fill three rows and six cells, so the cursor is in column 7 and one blank
  // reaches column 8. The next tab needs eight blanks and is refused as a whole, without entering
  // a part of them.
  keys().type(std::string(246, 't')).key(9);  // 246 + 1 blank: taken
  keys().key(9).type("\r");                   // 247 + 8: refused
  EXPECT_EQ(edit_line(console), std::string(246, 't') + " ");
  EXPECT_EQ(tone_hertz(tones()), editor_bell_tones);
}

TEST_F(LineEditorTest, AFullLineTakesNoMoreButCanBeOverwritten) {
  keys().type(std::string(256, 'f'));  // the last one is refused
  // A line holds at most 255 characters. One step back puts the cursor on index 254, where "O"
  // replaces a character and adds none, so it is accepted.
  left(1);
  keys().type("O");
  keys().type("P\r");  // at index 255 again: refused
  EXPECT_EQ(edit_line(console), std::string(254, 'f') + "O");
  EXPECT_EQ(tone_hertz(tones()), (std::vector<int>{1000, 500, 1000, 500}));
}

TEST_F(LineEditorTest, AFullLineInInsertModeRefusesACharacterAnywhere) {
  keys().type(std::string(255, 'f'));
  left(10);
  keys().extended(scan::ins).type("I\r");
  EXPECT_EQ(edit_line(console), std::string(255, 'f'));
  EXPECT_EQ(tone_hertz(tones()), editor_bell_tones);
}

TEST_F(LineEditorTest, ABreakWhileWaitingStopsTheRun) {
  keys().type("ab");
  // The break comes a second later, after "ab" has been taken and the editor is waiting. The keys
  // queued behind it never reach the screen.
  keys().at(TimePoint{std::chrono::seconds(1)}).press_break().type("cd\r");
  EXPECT_THROW(edit_line(console), BreakStop);
  EXPECT_EQ(row_text(screen(), 1), "ab");
}

TEST_F(LineEditorTest, CtrlCStopsTheRun) {
  keys().type("ab").key(3).type("cd\r");
  EXPECT_THROW(edit_line(console), BreakStop);
  EXPECT_EQ(row_text(screen(), 1), "ab");
}

TEST_F(LineEditorTest, ABreakPressedEarlierIsTakenBeforeTheKeysTypedSince) {
  keys().break_now();
  keys().type("ab\r");
  EXPECT_THROW(edit_line(console), BreakStop);
  // The row is empty because the break is noticed before "a" is read, even though both were
  // waiting.
  EXPECT_EQ(row_text(screen(), 1), "");
}

// A line typed at the foot of the screen scrolls it up; the editor's
// positions go up with the text.
TEST_F(LineEditorTest, EscAfterAScrollBlanksTheLineWhereItNowStands) {
  // Six digits fill columns 75 to 80, and the wrap scrolls them to row 23 while the other four go
  // on row 24. Esc has to blank both rows and return to 23,75, not to 24,75.
  console.locate(24, 75, 0);
  keys().type("0123456789").key(27).type("Q\r");
  EXPECT_EQ(edit_line(console), "Q");
  EXPECT_EQ(row_text(screen(), 23), std::string(74, ' ') + "Q");
  EXPECT_EQ(row_text(screen(), 24), "");
}

TEST_F(LineEditorTest, AnInsertionThatScrollsReturnsToTheMovedText) {
  console.locate(24, 75, 0);
  keys().type("abcd");
  left(2);
  // "Y" pushes the "d" over the row end, which scrolls; "Z" and "W" must
  // still go in after it, now on row 23.
  keys().extended(scan::ins).type("XYZW");
  keys().extended(scan::end).type("!\r");
  EXPECT_EQ(edit_line(console), "abXYZWcd!");
  // One scroll leaves row 22 blank. If the text were scrolled a second time, its first part would
  // stand here.
  EXPECT_EQ(row_text(screen(), 22), "");
  EXPECT_EQ(row_text(screen(), 23), std::string(74, ' ') + "abXYZW");
  EXPECT_EQ(row_text(screen(), 24), "cd!");
}

}  // namespace
}  // namespace cassette::testing
