// The printer bytes of one label copy and of the job prefix, through the
// printer channel with its column counting.

#include "printing/printer_stream.h"

#include <gtest/gtest.h>

#include <string>

#include "program_host.h"

namespace cassette::testing {
namespace {

using namespace std::string_literals;

class PrinterStreamTest : public ::testing::Test {
 protected:
  Text printed() const { return program.printers.received(1); }

  ProgramHost program;
};

TEST_F(PrinterStreamTest, JobPrefixSetsAFormOfElevenLines) {
  send_job_prefix(program.channels);
  EXPECT_EQ(printed(),
            "\x1b"
            "C"
            "\x0b");
}

// The frame alone: every command and line end of a copy, with no text in it.
TEST_F(PrinterStreamTest, EmptyLabelSendsTheWholeFrame) {
  emit_label(program.channels, LabelRecord{});
  EXPECT_EQ(printed(),
            "\x1b"
            "3"
            "\x12"
            "\x1b"
            "E"
            "\x1b"
            "F"
            "\x0f"
            "\x1b"
            "S"
            "\r\n"
            "\r\n"
            "\r\n"
            "\r\n"
            "\r\n"
            "\r\n"
            "\r\n"
            "\x1b"
            "2"
            "\x1b"
            "E"
            "SIDE\r\n"
            "  "
            "\x1b"
            "F"
            "\r\n"
            "\x0f"
            "\x1b"
            "S"
            "\x01"
            "\r\n"
            "\r\n"
            "\r\n"
            "\x1b"
            "S"s +
                '\0' +
                "\r\n"
                "\x0c");
}

struct SideCase {
  int length;
  Text side_line;
};

class LongSideTest : public PrinterStreamTest, public ::testing::WithParamInterface<SideCase> {};

// The side line is the one line of a label that can reach the printer's 80
// columns, which then ends it on its own.
TEST_P(LongSideTest, SideLineEndsWhereTheColumnsRunOut) {
  LabelRecord label;
  label.side = Text(GetParam().length, 'x');
  emit_label(program.channels, label);
  const Text& sent = printed();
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
