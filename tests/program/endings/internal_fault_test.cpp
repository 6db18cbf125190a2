// A fault of the program's own (an exception that is no end of a run) still
// closes every channel, so that a label being written keeps its end mark,
// and leaves the run for main to report; and a run-time error that an end
// request brought about ends as the request does, with no report, also at
// the end of the run.

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>

#include "program_host.h"
#include "screen_text.h"
#include "services/runtime/run_error.h"

namespace cassette::testing {
namespace {

std::string label_of(const std::string& lines) {
  std::string bytes = lines + "\x1A";
  bytes.resize(record_size, '\0');
  return bytes;
}

TEST(InternalFault, ClosesEveryChannelAndLeavesTheRun) {
  const auto faults = {+[] { throw std::logic_error("a broken rule"); },
                       +[] { throw std::bad_alloc(); }, +[] { throw 42; }};
  for (const auto fault : faults) {
    ProgramHost program;
    const auto body = [&] {
      program.channels.open_for_output(1, "MIX.lbl");
      program.channels.write_line(1, "MIXTAPE");
      program.channels.open_for_input(2, "OLD.lbl");
      fault();
    };
    program.drives.put_file("OLD.lbl", label_of("OLD\r\n"));
    EXPECT_ANY_THROW(program.run(body));
    EXPECT_EQ(program.drives.file_bytes("MIX.lbl"), label_of("MIXTAPE\r\n"));
    EXPECT_EQ(program.drives.open_handle_count(), 0);
  }
}

TEST(InternalFault, AnErrorThatAnEndRequestBroughtAboutEndsAsTheBreak) {
  ProgramHost program;
  program.keys().request_end();
  EXPECT_EQ(program.run([] { fatal_error(error_code::device_timeout); }), 0);
  const std::string screen = screen_text(program.screen());
  EXPECT_NE(screen.find("*Break*"), std::string::npos);
  EXPECT_EQ(screen.find("Device Timeout"), std::string::npos);
}

TEST(InternalFault, AnEndRequestDuringTheLastFlushLetsTheRunEnd) {
  ProgramHost program;
  program.printers.fail_next_flush(1);
  const int status = program.run([&] {
    program.channels.printer_write("X");
    program.keys().request_end();
    end_program();
  });
  EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace cassette::testing
