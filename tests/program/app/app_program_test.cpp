// The program from its start: both title screens, the main menu and the exit.

#include <gtest/gtest.h>

#include "app/program.h"
#include "program_host.h"
#include "screen_text.h"

namespace cassette::testing {
namespace {

// Runs the program on an in-memory host with keys queued beforehand, then compares the text,
// colors and cursor of the screen with what is expected. Most runs stop when the program waits for
// a key that the script lacks, so the screen examined is the one it was waiting on. The exit test
// is the one whose run must return by itself.
constexpr char f1 = 59;

// Runs the program until it ends or waits for a key the script lacks.
void run_program_until_script_ends(ProgramHost& program) {
  // A run that returns instead of asking for another key fails here, so each caller also shows
  // that the program was still waiting.
  EXPECT_THROW(program.run([&] { run_program(program.state); }), ScriptExhausted);
}

const std::string first_title_screen = rows({{7, indented(31, "CASSETTE LABEL")},
                                             {9, indented(34, "PROGRAM")},
                                             {15, indented(24, "Cassette Label Works")},
                                             {16, indented(24, "12 Reel Street")},
                                             {17, indented(24, "Springfield,  XX 00000")},
                                             {23, indented(30, "PRESS B TO BEGIN")}});

const std::string second_title_screen =
    rows({{7, "The program is designed to use pinfeed audio cassette labels in an Epson"},
          {8, "MX-80 or equivalent printer."},
          {11, "Labels may be purchased from the author at $40.00 per thousand, in"},
          {12, "minimum quantities of 100 labels  plus $2.50 shipping and handling per order"},
          {23, indented(29, "Press space bar to continue")}});

const std::string menu_screen = rows({{10, indented(9, "<1> CREATE A LABEL")},
                                      {11, indented(9, "<2> PRINT LABELS")},
                                      {12, indented(9, "<3> EXIT PROGRAM")}});

TEST_F(ProgramTest, FirstTitleScreenScrollsUpOneRowAndWaitsForB) {
  run_program_until_script_ends(*this);
  EXPECT_EQ(screen_text(screen()), first_title_screen);
  EXPECT_EQ(screen_colors(screen()), every_row("71*80"));
  EXPECT_EQ(cursor_text(screen()), "24,1 hidden");
  EXPECT_EQ(screen().border, 7);
}

TEST_F(ProgramTest, FirstTitleScreenIgnoresEveryKeyButB) {
  // The space and the 3 matter most: later screens act on them, but here they must do nothing.
  keys().type(" \rxA3").extended(f1).press_break().type("\x1b");
  run_program_until_script_ends(*this);
  EXPECT_EQ(screen_text(screen()), first_title_screen);
}

TEST_F(ProgramTest, EitherCaseOfBShowsTheSecondScreen) {
  for (const char* key : {"b", "B"}) {
    ProgramHost fresh;
    // The first key leaves the first title screen; b, Enter and B then reach the second, which
    // must stay. Each case needs its own host, as a run uses up its script and changes the screen.
    fresh.keys().type(key).type("b\rB");
    run_program_until_script_ends(fresh);
    EXPECT_EQ(screen_text(fresh.screen()), second_title_screen) << key;
    EXPECT_EQ(cursor_text(fresh.screen()), "24,1 hidden");
  }
}

TEST_F(ProgramTest, SpaceBarShowsTheMenuWhichIgnoresOtherKeys) {
  // B and the space lead to the menu; the keys after them are none of its choices 1 to 3.
  keys().type("B ").type("4\r0").extended(f1).press_break();
  run_program_until_script_ends(*this);
  EXPECT_EQ(screen_text(screen()), menu_screen);
  EXPECT_EQ(screen_colors(screen()), every_row("71*80"));
  EXPECT_EQ(cursor_text(screen()), "13,1 normal");
}

TEST_F(ProgramTest, ExitClearsTheScreenAndEndsWithTheCursorOnRowTwo) {
  keys().type("B 3");
  EXPECT_EQ(run([&] { run_program(state); }), 0);
  EXPECT_EQ(screen_text(screen()), rows({}));
  EXPECT_EQ(screen_colors(screen()), every_row("71*80"));
  EXPECT_EQ(cursor_text(screen()), "2,1 normal");
  // No key is left over, and a wait for a further one would have thrown.
  EXPECT_TRUE(keys().script_done());
}

}  // namespace
}  // namespace cassette::testing
