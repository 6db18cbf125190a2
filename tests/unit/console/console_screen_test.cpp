/*
 * Prints to a Console, moves its cursor and changes its colours, then compares the Screen it
 * leaves with plain strings. Row text comes without trailing blanks, the cursor reads as
 * "row,column shape", and the colours of a row read as runs such as "07*80", an attribute in hex
 * and the number of cells that have it. The first group fixes the scroll and wrap rules, and the
 * tests after it on tabs, control codes and colours lean on them. Steps within a test share one
 * console, so a later check starts from the cursor and attribute that the earlier calls left.
 */
#include <string>

#include "console_fixture.h"
#include "services/runtime/run_error.h"

namespace cassette::testing {
namespace {

// Every row labelled with its number, so that a scroll shows in the text.
void label_rows(Console& console) {
  for (int row = 1; row <= screen_rows; ++row) {
    // Each row is reached by locate and not by ending the line before it, because a line end on
    // row 24 would already scroll the labels.
    console.locate(row, 1, 0);
    console.print_text("R" + std::to_string(row));
  }
}

// R1 has gone off the top, so R2 to R24 stand on rows 1 to 23. The extra newline before "R25" is
// the blank row 24, and row 25 has no newline after it.
std::string labels_scrolled_once() {
  std::string text;
  for (int row = 2; row <= 24; ++row) {
    text += "R" + std::to_string(row) + "\n";
  }
  return text + "\nR25";
}

TEST_F(ConsoleTest, StartsBlankLightGreyOnBlackWithTheCursorHiddenAtTheTopLeft) {
  EXPECT_EQ(screen_text(screen()), rows({}));
  // The first six characters cover row 1 only: one run of 80 cells with attribute 07, foreground 7
  // on background 0.
  EXPECT_EQ(screen_colors(screen()).substr(0, 6), "07*80\n");
  EXPECT_EQ(cursor_text(screen()), "1,1 hidden");
  EXPECT_EQ(screen().border, 0);
  EXPECT_EQ(console.width(), 80);
}

class LineEndOnTheLastRows : public ConsoleTest, public ::testing::WithParamInterface<int> {};

// From row 24 and from row 25 alike, rows 1 to 24 move up, the new row 24
// takes the current attribute, and row 25 stays as it was.
TEST_P(LineEndOnTheLastRows, ScrollsRowsOneToTwentyFourOnly) {
  label_rows(console);
  // The colour changes only after the labels are printed, so the new row 24 can be told from the
  // old cells: 4 * 16 + 2 is 0x42, while row 25 keeps 7.
  console.set_color(2, 4, 4);
  console.locate(GetParam(), 3, 0);
  console.end_line();
  EXPECT_EQ(screen_text(screen()), labels_scrolled_once());
  EXPECT_EQ(cursor_text(screen()), "24,1 hidden");
  EXPECT_EQ(row_text(screen(), 25), "R25");
  EXPECT_EQ(screen().at(24, 1).attribute, 0x42);
  EXPECT_EQ(screen().at(25, 1).attribute, 7);
  EXPECT_EQ(console.scroll_count(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Rows, LineEndOnTheLastRows, ::testing::Values(24, 25));

TEST_F(ConsoleTest, AFullRowWrapsAtOnceSoTheLineEndSkipsARow) {
  // The 80th character moves the cursor to row 2 without waiting for another one. The line end
  // then starts from row 2 and goes to row 3, which leaves row 2 blank.
  console.print_text(std::string(80, 'x'));
  EXPECT_EQ(cursor_text(screen()), "2,1 hidden");
  console.end_line();
  EXPECT_EQ(cursor_text(screen()), "3,1 hidden");
  EXPECT_EQ(screen_text(screen()), rows({{1, std::string(80, 'x')}}));
}

struct FitCase {
  int column;
  std::string text;
  std::string first_row;
  std::string second_row;
  std::string cursor;
};

class FitRule : public ConsoleTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(FitRule, ATextItemThatDoesNotFitStartsOnTheNextRow) {
  console.locate(1, GetParam().column, 0);
  console.print_text(GetParam().text);
  EXPECT_EQ(screen_text(screen()), rows({{1, GetParam().first_row}, {2, GetParam().second_row}}));
  EXPECT_EQ(cursor_text(screen()), GetParam().cursor);
}

// From column 70, 20 characters would end in column 89, so the item moves down whole. From column
// 61 they end exactly in column 80, so they stay, and the cursor wraps at once. An empty item has
// nothing to fit and leaves the cursor alone.
INSTANTIATE_TEST_SUITE_P(
    Items, FitRule,
    ::testing::Values(FitCase{70, std::string(20, 'a'), "", std::string(20, 'a'), "2,21 hidden"},
                      FitCase{61, std::string(20, 'b'), indented(60, std::string(20, 'b')), "",
                              "2,1 hidden"},
                      // Longer than the row from column 1: written as it is, wrapping.
                      FitCase{1, std::string(85, 'c'), std::string(80, 'c'), "ccccc", "2,6 hidden"},
                      FitCase{40, "", "", "", "1,40 hidden"}));

TEST_F(ConsoleTest, AnEmptyTextThenALineEndIsJustALineEnd) {
  console.locate(3, 7, 0);
  console.print_text("");
  console.end_line();
  EXPECT_EQ(cursor_text(screen()), "4,1 hidden");
}

TEST_F(ConsoleTest, ANumberItemIsItsTextAndOneBlank) {
  console.print_text("ENTER TITLE # ");
  // The prompt fills 14 cells. The number brings a leading blank in column 15, its digit in 16 and
  // its trailing blank in 17, so the cursor ends in column 18.
  console.print_number(integer_to_number(1));
  EXPECT_EQ(row_text(screen(), 1), "ENTER TITLE #  1");
  EXPECT_EQ(cursor_text(screen()), "1,18 hidden");
  console.end_line();
  EXPECT_EQ(cursor_text(screen()), "2,1 hidden");
}

// The trailing blank counts for the fit: " 1 " needs three cells.
TEST_F(ConsoleTest, ANumberItemFitsWithItsTrailingBlank) {
  console.locate(1, 78, 0);
  console.print_number(integer_to_number(1));
  EXPECT_EQ(row_text(screen(), 1), std::string(78, ' ') + "1");
  EXPECT_EQ(cursor_text(screen()), "2,1 hidden");

  // " 30 " needs four cells and only columns 79 and 80 are left, so the number goes to row 6 and
  // ends before column 5. Row 5 stays blank.
  console.locate(5, 79, 0);
  console.print_number(integer_to_number(30));
  EXPECT_EQ(row_text(screen(), 5), "");
  EXPECT_EQ(row_text(screen(), 6), " 30");
  EXPECT_EQ(cursor_text(screen()), "6,5 hidden");
}

struct TabCase {
  int from_column;
  int n;
  int row;
  int column;
};

class TabTo : public ConsoleTest, public ::testing::WithParamInterface<TabCase> {};

TEST_P(TabTo, MovesRightWithBlanksOrEndsTheLineFirst) {
  // Rows 2 and 3 are filled first, because blanks written by the tab would not show on an empty
  // row.
  for (const int row : {2, 3}) {
    console.locate(row, 1, 0);
    console.print_text(std::string(80, 'x'));
  }
  console.locate(2, GetParam().from_column, 0);
  console.tab_to(GetParam().n);
  EXPECT_EQ(screen().cursor_row, GetParam().row);
  EXPECT_EQ(screen().cursor_column, GetParam().column);
  // The blanks overwrite what was there on the row the tab ends on.
  const int first_blank = GetParam().row == 2 ? GetParam().from_column : 1;
  std::string expected(80, 'x');
  // The number of blanks is the distance from the first blank to the target. From column 25 to 20
  // the tab ends the line and writes 19 blanks on row 3; from 34 to 34 the distance is zero and
  // nothing is replaced.
  expected.replace(first_blank - 1, GetParam().column - first_blank,
                   GetParam().column - first_blank, ' ');
  EXPECT_EQ(row_text(screen(), GetParam().row), expected);
}

// A target below 1 counts as 1, and one past the width wraps round: 81 gives column 1 and 90 gives
// column 10. The line ends first only if the resulting column lies left of the cursor, so 81 moves
// down from column 5 but stays put from column 1.
INSTANTIATE_TEST_SUITE_P(Targets, TabTo,
                         ::testing::Values(TabCase{1, 10, 2, 10}, TabCase{34, 34, 2, 34},
                                           TabCase{25, 20, 3, 20}, TabCase{5, 1, 3, 1},
                                           TabCase{5, 0, 3, 1}, TabCase{5, -7, 3, 1},
                                           TabCase{1, 1, 2, 1}, TabCase{1, 0, 2, 1},
                                           TabCase{5, 81, 3, 1}, TabCase{1, 81, 2, 1},
                                           TabCase{1, 90, 2, 10}));

struct ControlCase {
  int code;
  int from_row;
  int from_column;
  int row;
  int column;
  std::string row_one;
};

class ControlCode : public ConsoleTest, public ::testing::WithParamInterface<ControlCase> {};

TEST_P(ControlCode, MovesTheCursorAsItsRuleSays) {
  console.print_text("abcdefghij");
  console.locate(GetParam().from_row, GetParam().from_column, 0);
  console.put_char(GetParam().code);
  EXPECT_EQ(screen().cursor_row, GetParam().row);
  EXPECT_EQ(screen().cursor_column, GetParam().column);
  EXPECT_EQ(row_text(screen(), 1), GetParam().row_one);
}

// Tab stops are columns 9, 17 and so on, and the cells passed over are blanked: from column 4,
// five blanks replace "defgh". Code 29 steps back from 3,1 to 2,80 but stops at 1,1. A "~" in the
// expected row stands for a cell whose code has no plain character.
INSTANTIATE_TEST_SUITE_P(
    Codes, ControlCode,
    ::testing::Values(
        ControlCase{9, 1, 1, 1, 9, "        ij"},  // tab: at least one blank
        ControlCase{9, 1, 9, 1, 17, "abcdefgh"}, ControlCase{9, 1, 4, 1, 9, "abc     ij"},
        ControlCase{9, 1, 80, 2, 1, "abcdefghij"},  // one blank, then the wrap
        ControlCase{10, 1, 5, 2, 1, "abcdefghij"}, ControlCase{13, 1, 5, 2, 1, "abcdefghij"},
        ControlCase{28, 1, 5, 1, 6, "abcdefghij"}, ControlCase{28, 1, 80, 2, 1, "abcdefghij"},
        ControlCase{29, 1, 5, 1, 4, "abcdefghij"}, ControlCase{29, 3, 1, 2, 80, "abcdefghij"},
        ControlCase{29, 1, 1, 1, 1, "abcdefghij"}, ControlCase{7, 1, 5, 1, 5, "abcdefghij"},
        ControlCase{12, 4, 5, 1, 1, ""},
        // Other control codes are written as their glyphs.
        ControlCase{0, 1, 2, 1, 3, "a~cdefghij"}, ControlCase{27, 1, 2, 1, 3, "a~cdefghij"},
        ControlCase{255, 1, 2, 1, 3, "a~cdefghij"}));

TEST_F(ConsoleTest, TheBellCodeSoundsTheBeep) {
  console.put_char(7);
  ASSERT_EQ(tones().size(), 1u);
  EXPECT_EQ(tones()[0].hertz, 800);
}

TEST_F(ConsoleTest, TextsOfEveryByteReachTheCells) {
  // Where char is signed, 0x82 is a negative value, so the cell has to receive it as an unsigned
  // byte. Code 1 is stored like a letter and moves nothing.
  console.print_text("\x82\x01");
  EXPECT_EQ(screen().at(1, 1).code, 0x82);
  EXPECT_EQ(screen().at(1, 2).code, 0x01);
}

struct ColorCase {
  int foreground;
  int background;
  int border;
  int attribute;
};

class Colors : public ConsoleTest, public ::testing::WithParamInterface<ColorCase> {};

TEST_P(Colors, GiveTheAttributeOfLaterOutputAndTheBorder) {
  console.print_text("old");
  console.set_color(GetParam().foreground, GetParam().background, GetParam().border);
  // Setting a colour must not repaint cells already written; the attribute is taken when a
  // character is printed.
  EXPECT_EQ(screen().at(1, 1).attribute, 7);
  console.print_text("new");
  EXPECT_EQ(screen().at(1, 4).attribute, GetParam().attribute);
  EXPECT_EQ(screen().border, GetParam().border);
}

// The background goes in the high half of the attribute and the foreground in the low half: 7 * 16
// + 1 is 113, and 4 * 16 + 2 is 66. The largest accepted values, 31 and 15, still give one byte,
// 0xFF.
INSTANTIATE_TEST_SUITE_P(Settings, Colors,
                         ::testing::Values(ColorCase{1, 7, 7, 113}, ColorCase{2, 4, 4, 66},
                                           ColorCase{7, 1, 1, 23}, ColorCase{31, 15, 15, 0xFF},
                                           ColorCase{16, 8, 0, 0x80}, ColorCase{0, 0, 0, 0}));

TEST_F(ConsoleTest, OnlyAClearAfterTheColourChangePaintsTheScreen) {
  console.print_text("gone");
  console.clear_screen();
  console.set_color(2, 4, 4);
  EXPECT_EQ(screen_colors(screen()).substr(0, 6), "07*80\n");
  // The visible cursor is set here to show that clearing moves it to 1,1 but keeps its shape.
  console.locate(5, 5, 1);
  console.clear_screen();
  EXPECT_EQ(screen_text(screen()), rows({}));
  EXPECT_EQ(screen_colors(screen()), every_row("42*80"));
  EXPECT_EQ(cursor_text(screen()), "1,1 normal");
}

struct BadArguments {
  int a;
  int b;
  int c;
};

class IllegalLocate : public ConsoleTest, public ::testing::WithParamInterface<BadArguments> {};
class IllegalColor : public ConsoleTest, public ::testing::WithParamInterface<BadArguments> {};

TEST_P(IllegalLocate, RaisesIllegalFunctionCallAndChangesNothing) {
  // The start position and the visible shape both differ from the values in the bad calls, so an
  // argument stored before the check failed would show in the cursor text.
  console.locate(3, 4, 1);
  const Screen before = screen();
  EXPECT_EQ(error_of([&] { console.locate(GetParam().a, GetParam().b, GetParam().c); }),
            error_code::illegal_function_call);
  EXPECT_EQ(cursor_text(screen()), cursor_text(before));
}

INSTANTIATE_TEST_SUITE_P(Arguments, IllegalLocate,
                         ::testing::Values(BadArguments{26, 1, 0}, BadArguments{0, 1, 0},
                                           BadArguments{1, 0, 0}, BadArguments{1, 81, 0},
                                           BadArguments{-1, 1, 0}, BadArguments{1, 1, 256},
                                           BadArguments{1, 1, -1}, BadArguments{256, 1, 0}));

TEST_P(IllegalColor, RaisesIllegalFunctionCallAndChangesNothing) {
  console.set_color(1, 7, 7);
  EXPECT_EQ(error_of([&] { console.set_color(GetParam().a, GetParam().b, GetParam().c); }),
            error_code::illegal_function_call);
  // The current colour is read through the next printed cell: 113 means 1 on 7 is still in force.
  // For {7, 0, 16} only the border is bad, so the first two values must not be stored before the
  // third is checked.
  console.print_text("x");
  EXPECT_EQ(screen().at(1, 1).attribute, 113);
  EXPECT_EQ(screen().border, 7);
}

INSTANTIATE_TEST_SUITE_P(Arguments, IllegalColor,
                         ::testing::Values(BadArguments{32, 0, 0}, BadArguments{7, 16, 0},
                                           BadArguments{7, 0, 16}, BadArguments{-1, 0, 0},
                                           BadArguments{7, -1, 0}, BadArguments{7, 0, -1},
                                           BadArguments{256, 0, 0}));

TEST_F(ConsoleTest, LocateAcceptsTheLastRowAndSetsTheCursorMark) {
  console.locate(25, 1, 0);
  EXPECT_EQ(cursor_text(screen()), "25,1 hidden");
  console.locate(12, 80, 7);
  EXPECT_EQ(cursor_text(screen()), "12,80 normal");
}

TEST(NarrowConsole, WrapsAndChecksColumnsAtForty) {
  ProgramHost narrow(40);
  Console& console = narrow.console;
  EXPECT_EQ(console.width(), 40);
  console.print_text(std::string(41, 'n'));
  EXPECT_EQ(row_text(console.screen(), 1), std::string(40, 'n'));
  EXPECT_EQ(row_text(console.screen(), 2), "n");
  console.locate(1, 40, 0);
  EXPECT_THROW(console.locate(1, 41, 0), RunError);
  // The width here is 40, so target 45 becomes column 5. That lies left of column 40, where the
  // cursor stands, and the line ends first.
  console.tab_to(45);
  EXPECT_EQ(console.screen().cursor_column, 5);
}

}  // namespace
}  // namespace cassette::testing
