// The printer bytes of one label copy and of the job prefix, through the
// printer channel with its column counting.

#include "printing/printer_stream.h"

#include <gtest/gtest.h>

#include <string>

#include "program_host.h"

namespace cassette::testing {
namespace {

using namespace std::string_literals;

struct SideCase {
  int length;
  Text side_line;
};

class LongSideTest : public ::testing::TestWithParam<SideCase> {
 protected:
  ProgramHost program;
};

// The side line is the one line of a label that can reach the printer's 80
// columns, which then ends it on its own.
TEST_P(LongSideTest, SideLineEndsWhereTheColumnsRunOut) {
  LabelRecord label;
  label.side = Text(GetParam().length, 'x');
  emit_label(program.channels, label);
  const Text& sent = program.printers.received(1);
  const std::size_t start = sent.find("SIDE\r\n") + 6;
  const std::size_t end = sent.find("\x0f", start);
  EXPECT_EQ(sent.substr(start, end - start), GetParam().side_line);
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, LongSideTest,
    ::testing::Values(SideCase{1,
                               "  x\x1b"
                               "F\r\n"},
                      SideCase{76, "  " + Text(76, 'x') +
                                       "\x1b"
                                       "F\r\n"},
                      // "F" is the 80th counted character.
                      SideCase{77, "  " + Text(77, 'x') +
                                       "\x1b"
                                       "F\r\n\r\n"},
                      SideCase{78, "  " + Text(78, 'x') +
                                       "\r\n\x1b"
                                       "F\r\n"},
                      // Too long for the rest of the line: it starts on a line of its own.
                      SideCase{100, "  \r\n" + Text(80, 'x') + "\r\n" + Text(20, 'x') +
                                        "\x1b"
                                        "F\r\n"}),
    [](const auto& info) { return "Side" + std::to_string(info.param.length); });

}  // namespace
}  // namespace cassette::testing
