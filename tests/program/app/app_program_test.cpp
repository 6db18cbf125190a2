// The program from its start: both title screens, the main menu and the exit.

#include <gtest/gtest.h>

#include "app/program.h"
#include "program_host.h"
#include "screen_text.h"

namespace cassette::testing {
namespace {

constexpr char f1 = 59;

class ProgramTest : public ::testing::Test {
 protected:
  // Runs the program until it ends or waits for a key the script lacks.
  void run_program_until_script_ends() {
    EXPECT_THROW(program.run([&] { run_program(program.state); }), ScriptExhausted);
  }

  ProgramHost program;
};

const std::string first_title_screen = blank_below(
    "\n\n\n\n\n\n"
    "                               CASSETTE LABEL\n"
    "\n"
    "                                  PROGRAM\n"
    "\n\n\n"
    "\n"
    "\n"
    "                        Cassette Label Works\n"
    "                        12 Reel Street\n"
    "                        Springfield,  XX 00000\n"
    "\n\n\n\n\n"
    "                              PRESS B TO BEGIN");

const std::string second_title_screen = blank_below(
    "\n\n\n\n\n\n"
    "The program is designed to use pinfeed audio cassette labels in an Epson\n"
    "MX-80 or equivalent printer.\n"
    "\n\n"
    "Labels may be purchased from the author at $40.00 per thousand, in\n"
    "minimum quantities of 100 labels  plus $2.50 shipping and handling per order\n"
    "\n\n\n\n\n\n\n\n\n\n"
    "                             Press space bar to continue");

const std::string menu_screen = blank_below(
    "\n\n\n\n\n\n\n\n\n"
    "         <1> CREATE A LABEL\n"
    "         <2> PRINT LABELS\n"
    "         <3> EXIT PROGRAM");

std::string all_rows(const std::string& row_colors) {
  std::string rows;
  for (int row = 1; row <= screen_rows; ++row) {
    rows += row_colors + (row < screen_rows ? "\n" : "");
  }
  return rows;
}

TEST_F(ProgramTest, FirstTitleScreenScrollsUpOneRowAndWaitsForB) {
  run_program_until_script_ends();
  EXPECT_EQ(screen_text(program.screen()), first_title_screen);
  EXPECT_EQ(screen_colors(program.screen()), all_rows("71*80"));
  EXPECT_EQ(cursor_text(program.screen()), "24,1 hidden");
  EXPECT_EQ(program.screen().border, 7);
}

TEST_F(ProgramTest, FirstTitleScreenIgnoresEveryKeyButB) {
  program.keys().type(" \rxA3").extended(f1).press_break().type("\x1b");
  run_program_until_script_ends();
  EXPECT_EQ(screen_text(program.screen()), first_title_screen);
}

TEST_F(ProgramTest, EitherCaseOfBShowsTheSecondScreen) {
  for (const char* key : {"b", "B"}) {
    ProgramHost run;
    run.keys().type(key).type("b\rB");
    EXPECT_THROW(run.run([&] { run_program(run.state); }), ScriptExhausted);
    EXPECT_EQ(screen_text(run.screen()), second_title_screen) << key;
    EXPECT_EQ(cursor_text(run.screen()), "24,1 hidden");
  }
}

TEST_F(ProgramTest, SpaceBarShowsTheMenuWhichIgnoresOtherKeys) {
  program.keys().type("B ").type("4\r0").extended(f1).press_break();
  run_program_until_script_ends();
  EXPECT_EQ(screen_text(program.screen()), menu_screen);
  EXPECT_EQ(screen_colors(program.screen()), all_rows("71*80"));
  EXPECT_EQ(cursor_text(program.screen()), "13,1 normal");
}

TEST_F(ProgramTest, ExitClearsTheScreenAndEndsWithTheCursorOnRowTwo) {
  program.keys().type("B 3");
  EXPECT_EQ(program.run([&] { run_program(program.state); }), 0);
  EXPECT_EQ(screen_text(program.screen()), blank_below(""));
  EXPECT_EQ(screen_colors(program.screen()), all_rows("71*80"));
  EXPECT_EQ(cursor_text(program.screen()), "2,1 normal");
  EXPECT_TRUE(program.keys().script_done());
}

}  // namespace
}  // namespace cassette::testing
