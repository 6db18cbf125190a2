// The three ends of a run: the error report, the break stop and the normal end.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "program_host.h"
#include "screen_text.h"
#include "services/runtime/run_error.h"

namespace cassette::testing {
namespace {

// Ends runs from inside a body given to the program host, by an error, a break or the normal end,
// and then reads the screen and cursor left behind. An error report is a message and an address
// whose second half depends on the failing step, so some tests mask that half and others compare
// it.
struct ReportCase {
  int code;
  const char* message;
};

class ErrorReportTest : public ::testing::TestWithParam<ReportCase> {};

TEST_P(ErrorReportTest, ReportFollowsTheLineWithAnEmptyRowAfterIt) {
  ProgramHost program;
  const int status = program.run([&] {
    // The text leaves the cursor on row 5, so the report comes on row 6, row 7 stays empty and the
    // cursor ends on row 8.
    program.console.locate(5, 1, 0);
    program.console.print_text("PRINTING");
    fatal_error(GetParam().code);
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(row_text(program.screen(), 5), "PRINTING");
  EXPECT_EQ(masked_addresses(row_text(program.screen(), 6)),
            GetParam().message + std::string(" at address 1C3E:...."));
  EXPECT_EQ(row_text(program.screen(), 7), "");
  EXPECT_EQ(cursor_text(program.screen()), "8,1 normal");
}

// Codes 200 and 1 have no message of their own and share one text. The code also makes each test's
// name, as in code_53, so a code may be listed just once.
INSTANTIATE_TEST_SUITE_P(
    Codes, ErrorReportTest,
    ::testing::Values(ReportCase{53, "File not found"}, ReportCase{5, "Illegal function call"},
                      ReportCase{27, "Out of Paper"}, ReportCase{200, "Unprintable error"},
                      ReportCase{1, "Unprintable error"}),
    [](const auto& info) { return "code_" + std::to_string(info.param.code); });

// The address is made from the step's file name and line, so that it is the
// same wherever the sources are built; other steps have other addresses.
TEST(ErrorReport, TheAddressIsTheStepsWhereverItIsBuiltAndOtherStepsHaveOthers) {
  // Each report comes from a fresh host whose cursor starts on row 1, which puts the report on row
  // 2.
  const auto report_at = [](StepSite step) {
    ProgramHost program;
    program.run([&] { fatal_error(53, step); });
    return row_text(program.screen(), 2);
  };
  const StepSite step = StepSite::here();
  // Room for four hex digits and the terminating null. The path differs from this file's in its
  // leading directories, yet must give the same digits.
  char location[5];
  std::snprintf(location, sizeof location, "%04X",
                step_location({"/elsewhere/src/app/run_end_test.cpp", step.line}));
  EXPECT_EQ(report_at(step), "File not found at address 1C3E:" + std::string(location));
  EXPECT_NE(report_at(step), report_at({step.file, step.line + 1}));
}

TEST(ErrorReport, TwoStepsThatFailInTheSameServiceHaveTheirOwnAddresses) {
  // With step 0 the first open ends the run; with step 1 it is skipped and the second one fails.
  // The two calls differ just in their line, so they must stay on separate lines.
  const auto address_of = [](int step) {
    ProgramHost program;
    program.run([&] {
      if (step == 0) {
        program.channels.open_for_input(2, "NONE.lbl");
      }
      program.channels.open_for_input(2, "NONE.lbl");
    });
    return row_text(program.screen(), 2);
  };
  EXPECT_EQ(address_of(0).substr(0, 14), "File not found");
  EXPECT_NE(address_of(0), address_of(1));
}

// Even with nothing printed the report starts with a line end, so row 1 stays empty and the cursor
// ends on row 4.
TEST(ErrorReport, FromColumnOneStillEndsTheLineFirst) {
  ProgramHost program;
  program.run([&] { fatal_error(62); });
  EXPECT_EQ(row_text(program.screen(), 1), "");
  EXPECT_EQ(row_text(program.screen(), 2).substr(0, 14), "Input past end");
  EXPECT_EQ(cursor_text(program.screen()), "4,1 normal");
}

TEST(BreakStop, WritesBreakBetweenLineEnds) {
  ProgramHost program;
  program.run([&] {
    program.console.print_text("ABC");
    break_stop();
  });
  EXPECT_EQ(screen_text(program.screen()), rows({{1, "ABC"}, {2, "*Break*"}}));
  EXPECT_EQ(cursor_text(program.screen()), "3,1 normal");
}

TEST(NormalEnd, LeavesTheScreenAndMakesTheCursorVisible) {
  ProgramHost program;
  program.run([&] {
    program.console.locate(3, 5, 0);
    program.console.print_text("kept");
    end_program();
  });
  // Printing from column 5 leaves four spaces before the text.
  EXPECT_EQ(screen_text(program.screen()), rows({{3, "    kept"}}));
  EXPECT_EQ(cursor_text(program.screen()), "4,1 normal");
  // Checks the cursor the display was last given, besides the console's own screen.
  EXPECT_EQ(program.host.display.shown().cursor, CursorShape::normal);
}

}  // namespace
}  // namespace cassette::testing
