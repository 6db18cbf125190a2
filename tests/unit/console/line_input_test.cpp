/*
 * Checks how a typed line becomes a text or number answer, first through parse_text_item alone and
 * then through input_text and input_number. These write the prompt and a question mark, let the
 * user edit a line, end the row and convert what was typed. A line that can't be converted brings
 * a message and the same question again, so a script needs an acceptable line after each refused
 * one. Break and Ctrl-C leave by BreakStop and give no value.
 */
#include <chrono>
#include <optional>
#include <string>

#include "console_fixture.h"
#include "services/console/line_input.h"
#include "services/runtime/run_error.h"

namespace cassette::testing {
namespace {

// Keys put after this moment make the input wait, so the display keeps a picture from before they
// were typed.
constexpr TimePoint later{std::chrono::seconds(1)};

struct TextItemCase {
  Text line;
  std::optional<Text> item;
};

class TextItem : public ::testing::TestWithParam<TextItemCase> {};

TEST_P(TextItem, IsTakenFromTheLineOrTheLineIsRefused) {
  EXPECT_EQ(parse_text_item(GetParam().line), GetParam().item);
}

// Blanks, tabs and newlines around an item are dropped, but inside quotes they stay, as do commas.
// Only blanks may follow a closing quote, and a missing closing quote is accepted. A quote that
// doesn't come first is an ordinary character.
INSTANTIATE_TEST_SUITE_P(
    Lines, TextItem,
    ::testing::Values(TextItemCase{"", ""}, TextItemCase{"    ", ""},
                      TextItemCase{"  Side A  ", "Side A"}, TextItemCase{"a,b", std::nullopt},
                      TextItemCase{"Side A,", std::nullopt}, TextItemCase{"\"a, b \"", "a, b "},
                      TextItemCase{"  \"  q\"   ", "  q"}, TextItemCase{"ab\"cd", "ab\"cd"},
                      TextItemCase{"\"abc\"x", std::nullopt},
                      TextItemCase{"\"abc\" ,", std::nullopt}, TextItemCase{"\"ab, c", "ab, c"},
                      TextItemCase{"\"\"", ""}, TextItemCase{"\t\n x y ", "x y"},
                      TextItemCase{"MiXeD\x01\x07", "MiXeD\x01\x07"}));

class LineInputTest : public ConsoleTest {};

TEST_F(LineInputTest, TheAnswerFollowsThePromptAndTheNextOutputTheRowBelow) {
  keys().type("  Side A  \r");
  EXPECT_EQ(input_text(console, "SIDE"), "Side A");
  EXPECT_EQ(screen_text(screen()), rows({{1, "SIDE?   Side A"}}));
  EXPECT_EQ(cursor_text(screen()), "2,1 hidden");
}

// Unlike a text item, the prompt is not moved to a new row when it does
// not fit: it wraps.
TEST_F(LineInputTest, APromptWrapsInsteadOfStartingANewRow) {
  console.locate(1, 76, 1);
  keys().type("x\r");
  input_text(console, "FILENAME");
  // "FILEN" fills columns 76 to 80 and the rest of the prompt goes on at the start of row 2.
  EXPECT_EQ(screen_text(screen()), rows({{1, std::string(75, ' ') + "FILEN"}, {2, "AME? x"}}));
}

TEST_F(LineInputTest, ARefusedLineOnRowTwentyThreeAsksAgainOnRowTwentyFour) {
  console.locate(5, 1, 0);
  console.print_text("MARK");
  console.locate(25, 1, 0);
  console.print_text("ROW 25");
  console.locate(23, 1, 1);
  keys().type("a,b\r").at(later).type("ok\r");
  EXPECT_EQ(input_text(console, "NAME"), "ok");
  // While it waited for the second answer, the prompt stood on row 24.
  EXPECT_EQ(row_text(host.display.shown(), 24), "NAME?");
  EXPECT_EQ(row_text(host.display.shown(), 23), "?Redo from start");
  // Two line ends on row 24 scrolled the screen, one after the message and one after "ok". "MARK"
  // has therefore gone from row 5 to row 3, while row 25 has not moved.
  EXPECT_EQ(screen_text(screen()), R"(

MARK

















NAME? a,b
?Redo from start
NAME? ok

ROW 25)");
  EXPECT_EQ(cursor_text(screen()), "24,1 hidden");
}

TEST_F(LineInputTest, TheMessagesAreWrittenInTheCurrentColours) {
  console.set_color(2, 4, 4);
  keys().type(",\r\r");
  input_text(console, "");
  // "? ," colours three cells and the message 16; the rest of both rows keeps attribute 07.
  EXPECT_EQ(screen_colors(screen()).substr(0, 23), "42*3 07*77\n42*16 07*64\n");
}

TEST_F(LineInputTest, AnOverflowIsShownAndTheQuestionAskedAgain) {
  keys().type("1E40\r3\r");
  EXPECT_EQ(input_number(console, "COPIES"), integer_to_number(3));
  EXPECT_EQ(
      screen_text(screen()),
      rows({{1, "COPIES? 1E40"}, {2, "Overflow"}, {3, "?Redo from start"}, {4, "COPIES? 3"}}));
  EXPECT_EQ(cursor_text(screen()), "5,1 hidden");
}

TEST_F(LineInputTest, AnEmptyOrBlankAnswerIsZeroOrTheEmptyText) {
  keys().type("\r   \r\r");
  EXPECT_EQ(input_number(console, ""), Number{});
  EXPECT_EQ(input_number(console, ""), Number{});
  EXPECT_EQ(input_text(console, ""), "");
  EXPECT_EQ(screen_text(screen()), rows({{1, "?"}, {2, "?"}, {3, "?"}}));
}

TEST_F(LineInputTest, EnterOnTheFirstRowOfAWrappedLineTakesItAllAndEndsThatRow) {
  keys().type(std::string(85, 'x'));
  for (int i = 0; i < 10; ++i) {
    keys().extended(75);
  }
  keys().type("\r");
  EXPECT_EQ(input_text(console, ""), std::string(85, 'x'));
  console.print_text("NEXT");
  // After "? " row 1 has room for 78 of the characters and seven go on row 2. Ten steps left put
  // the cursor back on row 1, so Enter moves to row 2 and "NEXT" replaces the first four of the
  // seven.
  EXPECT_EQ(screen_text(screen()), rows({{1, "? " + std::string(78, 'x')}, {2, "NEXTxxx"}}));
}

TEST_F(LineInputTest, EscPutsTheCursorBackRightAfterThePrompt) {
  keys().type("hello").key(27).at(later).type("bye\r");
  EXPECT_EQ(input_text(console, "NAME"), "bye");
  EXPECT_EQ(row_text(host.display.shown(), 1), "NAME?");
  // "NAME? " takes six cells, so the answer starts in column 7, and Esc returns there without
  // touching the prompt.
  EXPECT_EQ(cursor_text(host.display.shown()), "1,7 normal");
  EXPECT_EQ(row_text(screen(), 1), "NAME? bye");
}

TEST_F(LineInputTest, CtrlCStopsTheRunWithoutAValue) {
  keys().type("abc").key(3).type("\r");
  EXPECT_THROW(input_text(console, "NAME"), BreakStop);
  EXPECT_EQ(screen_text(screen()), rows({{1, "NAME? abc"}}));
}

TEST_F(LineInputTest, ABreakStillPendingStopsTheNextInputBeforeItsKeys) {
  keys().press_break().type("12\r");
  EXPECT_THROW(input_number(console, "COPIES"), BreakStop);
  // The prompt is already written when the break is noticed, but none of the waiting keys has been
  // read.
  EXPECT_EQ(screen_text(screen()), rows({{1, "COPIES?"}}));
  EXPECT_FALSE(keys().script_done());
}

}  // namespace
}  // namespace cassette::testing
