// The whole program on the in-memory host, its printer bytes cut into print
// jobs: a job ends at the first wait for the user after a form feed, or at
// the end of the run, and a job that fails is reported at the step that sent
// its last byte.

#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>
#include <regex>
#include <string>
#include <vector>

#include "app/program.h"
#include "golden_files.h"
#include "program_host.h"
#include "screen_text.h"

namespace cassette::testing {
namespace {

const Text job_prefix = golden_file("job_prefix.prn");

// One print request of one copy of the MIXTAPE label: the prefix, the copy.
const Text one_copy_request = golden_file("mixtape.prn");
const Text copy = one_copy_request.substr(job_prefix.size());

Text request(int copies) {
  Text bytes = job_prefix;
  for (int i = 0; i < copies; ++i) {
    bytes += copy;
  }
  return bytes;
}

// The keys that lead from the title screens to the menu, and one print
// request of the label MIXTAPE from the menu.
const Text to_menu = "b ";
Text print_request(const Text& copies) {
  return "2" + copies + "\rMIXTAPE\r";
}

// The program with its printer jobs.
struct ProgramWithJobs {
  ProgramWithJobs() {
    program.drives.put_file("MIXTAPE.lbl", golden_file("mixtape.lbl"));
    // Jobs end just before the screen is shown at a wait: each job's end is
    // noted with what the screen showed until then.
    program.host.display.on_show = [this](const Screen& screen) {
      if (jobs().size() != jobs_seen) {
        jobs_seen = jobs().size();
        shown_at_job_end.push_back(on_view);
      }
      on_view = row_text(screen, 12);
    };
  }

  // Each group of keys is typed a second after the one before it, once the
  // program waits for it.
  void run_keys(std::initializer_list<Text> groups) {
    TimePoint when{};
    for (const Text& keys : groups) {
      program.keys().at(when).type(keys);
      when += std::chrono::seconds(1);
    }
    program.run([this] { run_program(program.state); });
  }

  const std::vector<std::string>& jobs() const { return program.printers.jobs(1); }

  // The report on the screen, address and all.
  std::string report() const {
    const std::string screen = screen_text(program.screen());
    std::smatch found;
    std::regex_search(screen, found, std::regex("[A-Za-z ]+ at address 1C3E:[0-9A-F]{4}"));
    return found.str();
  }

  ProgramHost program;
  std::vector<std::string> shown_at_job_end;
  std::size_t jobs_seen = 0;
  std::string on_view;
};

class PrintJobsTest : public ::testing::Test, protected ProgramWithJobs {};

TEST_F(PrintJobsTest, EachPrintRequestIsOneJobEndedBeforeTheMenuWaits) {
  run_keys({to_menu, print_request("2"), print_request("1"), "3"});
  EXPECT_EQ(jobs(), (std::vector<std::string>{request(2), request(1)}));
  // The menu is drawn, but still not on view while the job is printed.
  const std::string please_wait = "                            PRINTING---PLEASE WAIT";
  EXPECT_EQ(shown_at_job_end, std::vector<std::string>(2, please_wait));
}

TEST_F(PrintJobsTest, ThePrefixOfNoCopiesJoinsTheNextJob) {
  run_keys({to_menu, print_request("0"), print_request("1"), "3"});
  EXPECT_EQ(jobs(), std::vector<std::string>{job_prefix + request(1)});
}

TEST_F(PrintJobsTest, AJobStillOpenEndsWithTheRun) {
  run_keys({to_menu, print_request("0"), "3"});
  EXPECT_EQ(jobs(), std::vector<std::string>{job_prefix});
  EXPECT_EQ(report(), "");
}

struct JobFault {
  const char* name;
  PrinterStatus flags;
  const char* message;
};

class JobFaultTest : public PrintJobsTest, public ::testing::WithParamInterface<JobFault> {};

// The address is that of the step that sent the form feed, the job's last
// byte: the same as when that byte itself fails.
TEST_P(JobFaultTest, IsReportedAtTheStepOfTheJobsLastByte) {
  program.printers.fail_next_job(1, GetParam().flags);
  run_keys({to_menu, print_request("1"), "3"});
  const std::string at_job_end = report();
  EXPECT_EQ(jobs().size(), 1u);

  ProgramWithJobs at_last_byte;
  at_last_byte.program.printers.fail_at(1, static_cast<int>(jobs()[0].size()) - 1,
                                        GetParam().flags);
  at_last_byte.run_keys({to_menu, print_request("1"), "3"});
  EXPECT_EQ(at_job_end, at_last_byte.report());
  EXPECT_EQ(at_job_end.substr(0, at_job_end.find(" at ")), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Faults, JobFaultTest,
                         ::testing::Values(JobFault{"Fault", {.error = true}, "Device Fault"},
                                           JobFault{
                                               "TimeOut", {.time_out = true}, "Device Timeout"}),
                         [](const auto& info) { return info.param.name; });

// A job ended by the run's end fails after the menu's last key: its address
// is still that of the step that sent its last byte, the prefix's.
TEST_F(PrintJobsTest, AJobFailingAtTheRunsEndIsReportedAtItsLastByte) {
  program.printers.fail_next_job(1, {.error = true});
  run_keys({to_menu, print_request("0"), "3"});
  const std::string at_run_end = report();

  ProgramWithJobs at_last_byte;
  at_last_byte.program.printers.fail_at(1, 2, {.error = true});
  at_last_byte.run_keys({to_menu, print_request("0")});
  EXPECT_EQ(at_run_end, at_last_byte.report());
  EXPECT_EQ(at_run_end.substr(0, 12), "Device Fault");
}

// The host tells that an end request cut the job's end short; the program
// takes it for the end it is, not for a fault.
TEST_F(PrintJobsTest, AJobsEndCutShortByAnEndRequestIsNoFault) {
  program.printers.fail_next_job(1, {.time_out = true});
  program.keys().type(to_menu + print_request("0")).request_end();
  program.run([this] { run_program(program.state); });
  EXPECT_EQ(jobs(), std::vector<std::string>{job_prefix});
  EXPECT_EQ(report(), "");
  EXPECT_NE(screen_text(program.screen()).find("*Break*"), std::string::npos);
}

}  // namespace
}  // namespace cassette::testing
