// The side line of a label copy, the one line whose length the printer
// channel's 80 columns can cut.

#include "printing/printer_stream.h"

#include <gtest/gtest.h>

#include <string>

#include "hex_bytes.h"
#include "program_host.h"

namespace cassette::testing {
namespace {

const Text emphasis_off = hex_bytes("1B 46");
const Text crlf = "\r\n";

struct SideCase {
  int length;
  Text side_line;
};

class SideLineTest : public ::testing::TestWithParam<SideCase> {
 protected:
  ProgramHost program;
};

TEST_P(SideLineTest, EndsWhereThePrinterColumnsRunOut) {
  LabelRecord label;
  label.side = Text(GetParam().length, 'x');
  emit_label(program.channels, label);
  const Text& sent = program.printers.received(1);
  const std::size_t start = sent.find("SIDE\r\n") + 6;
  const std::size_t end = sent.find(hex_bytes("0F 1B 53 01"), start);
  EXPECT_EQ(sent.substr(start, end - start), GetParam().side_line);
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, SideLineTest,
    ::testing::Values(SideCase{1, "  x" + emphasis_off + crlf},
                      SideCase{76, "  " + Text(76, 'x') + emphasis_off + crlf},
                      // The "F" of ESC F is the 80th counted character.
                      SideCase{77, "  " + Text(77, 'x') + emphasis_off + crlf + crlf},
                      SideCase{78, "  " + Text(78, 'x') + crlf + emphasis_off + crlf},
                      // Too long for the rest of the line, so it starts on a line of its own.
                      SideCase{100, "  " + crlf + Text(80, 'x') + crlf + Text(20, 'x') +
                                        emphasis_off + crlf}),
    [](const auto& info) { return "Side" + std::to_string(info.param.length); });

}  // namespace
}  // namespace cassette::testing
