// Menu choice 2 on the in-memory host: the copy count, the file, the centred
// label on the printer, and the ends that a bad file or a printer fault bring.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "authoring/label_entry.h"
#include "golden_files.h"
#include "hex_bytes.h"
#include "printing/print_dialogue.h"
#include "program_host.h"
#include "screen_text.h"

namespace cassette::testing {
namespace {

using namespace std::string_literals;

const Text job_prefix = golden_file("job_prefix.prn");

Text repeated(const Text& text, int times) {
  Text all;
  for (int i = 0; i < times; ++i) {
    all += text;
  }
  return all;
}

// The printer lines of one copy, in order.
Text joined(std::initializer_list<Text> lines) {
  Text all;
  for (const Text& line : lines) {
    all += line;
  }
  return all;
}

const Text empty_label_line = Text(29, ' ') + "\r\n";

const std::string count_heading = indented(28, "ENTER NUMBER OF LABELS");
const std::string count_second_line = indented(33, "TO PRINT");
const std::string please_wait = indented(28, "PRINTING---PLEASE WAIT");

class PrintDialogueTest : public ProgramTest {
 protected:
  void store(const Text& name, const Text& bytes) { drives.put_file(name, bytes); }
  Text printed() const { return printers.received(1); }

  // Runs the print request on the scripted keys, as the menu does.
  void print_with_keys(const Text& typed) {
    keys().type(typed);
    run([&] { print_labels(state); });
  }

  std::string masked_screen() const { return masked_addresses(screen_text(screen())); }

  const Text mixtape_file = golden_file("mixtape.lbl");
  // The job prefix and one copy of the MIXTAPE label.
  const Text mixtape_print = golden_file("mixtape.prn");
  const Text mixtape_copy = mixtape_print.substr(job_prefix.size());
};

TEST_F(PrintDialogueTest, OneCopySendsThePrefixAndTheCentredLabel) {
  store("MIXTAPE.lbl", mixtape_file);
  print_with_keys("1\rMIXTAPE\r");
  EXPECT_EQ(printed(), mixtape_print);
  EXPECT_EQ(printed().substr(0, job_prefix.size()), job_prefix);
}

TEST_F(PrintDialogueTest, ThePleaseWaitMessageIsOnViewWhileTheCopiesArePrinted) {
  store("MIXTAPE.lbl", mixtape_file);
  std::string shown_at_first_copy;
  printers.on_send = [&](int, int index) {
    if (index == static_cast<int>(job_prefix.size())) {
      shown_at_first_copy = row_text(host.display.shown(), 12);
    }
  };
  print_with_keys("1\rMIXTAPE\r");
  EXPECT_EQ(shown_at_first_copy, please_wait);
}

// A printer written in blocks gets what it holds back passed on after the
// prefix and after all the copies (and at every wait and end): not after each
// printer statement, which would be a write for every few bytes. A real
// printer takes each byte as it is sent and reports its flags at that byte's
// step.
TEST_F(PrintDialogueTest, ARequestIsFlushedAfterThePrefixAndAfterItsCopies) {
  store("MIXTAPE.lbl", mixtape_file);
  print_with_keys("3\rMIXTAPE\r");
  const std::size_t request = job_prefix.size() + 3 * mixtape_copy.size();
  // The last is the run's end.
  EXPECT_EQ(printers.flushes(1), (std::vector<std::size_t>{job_prefix.size(), request, request}));
}

// A printer written in blocks reports a failed write when it is flushed: after
// the prefix, and after the copies, each within the dialogue.
TEST_F(PrintDialogueTest, AFailedFlushOfThePrefixIsReportedBeforeTheFileIsAsked) {
  printers.fail_next_flush(1);
  print_with_keys("1\r");
  EXPECT_EQ(row_text(screen(), 16).substr(0, 12), "Device Fault");
  EXPECT_EQ(masked_screen().find("ENTER THE FILENAME"), std::string::npos);
}

TEST_F(PrintDialogueTest, AFailedFlushOfTheCopiesIsReportedBelowThePleaseWaitMessage) {
  store("MIXTAPE.lbl", mixtape_file);
  printers.on_send = [&](int, int index) {
    if (index == static_cast<int>(job_prefix.size())) {
      printers.fail_next_flush(1);
    }
  };
  print_with_keys("1\rMIXTAPE\r");
  EXPECT_EQ(row_text(screen(), 12), please_wait);
  EXPECT_EQ(row_text(screen(), 14).substr(0, 12), "Device Fault");
}

TEST_F(PrintDialogueTest, AsksTheCountGreenOnRedBelowItsTwoLines) {
  EXPECT_THROW(run([&] { print_labels(state); }), ScriptExhausted);
  EXPECT_EQ(screen_text(screen()),
            rows({{10, count_heading}, {12, count_second_line}, {14, indented(36, "?")}}));
  EXPECT_EQ(screen_colors(screen()), every_row("42*80"));
  EXPECT_EQ(screen().border, 4);
  EXPECT_EQ(cursor_text(screen()), "14,39 normal");
  EXPECT_EQ(printed(), "");
}

struct CountCase {
  const char* typed;
  int copies;
};

class CopyCountTest : public PrintDialogueTest, public ::testing::WithParamInterface<CountCase> {};

// The file is read whatever the count: its side is the one kept afterwards.
TEST_P(CopyCountTest, PrintsWholeCopiesAfterOnePrefix) {
  store("MIXTAPE.lbl", mixtape_file);
  print_with_keys(Text(GetParam().typed) + "\rMIXTAPE\r");
  EXPECT_EQ(printed(), job_prefix + repeated(mixtape_copy, GetParam().copies));
  EXPECT_EQ(state.label.side, "A");
}

INSTANTIATE_TEST_SUITE_P(Counts, CopyCountTest,
                         ::testing::Values(CountCase{"2", 2}, CountCase{"2.5", 2},
                                           CountCase{"0", 0}, CountCase{"-3", 0}));

TEST_F(PrintDialogueTest, ALabelOfEmptyLinesStillSendsEveryStep) {
  store("BLANK.lbl", label_file(std::vector<Text>(10)));
  print_with_keys("1\rBLANK\r");
  EXPECT_EQ(printed(), job_prefix + joined({
                                        hex_bytes("1B 33 12 1B 45") + Text(17, ' ') +
                                            hex_bytes("1B 46 0F 1B 53 0D 0A"),
                                        repeated(empty_label_line, 6),
                                        hex_bytes("1B 32 1B 45") + "SIDE\r\n",
                                        "  " + hex_bytes("1B 46 0D 0A"),
                                        hex_bytes("0F 1B 53 01 0D 0A"),
                                        "\r\n",
                                        empty_label_line,
                                        hex_bytes("1B 53 00") + empty_label_line,
                                        hex_bytes("0C"),
                                    }));
}

TEST_F(PrintDialogueTest, ACountTooLargeToCountIsAskedAgain) {
  store("MIXTAPE.lbl", mixtape_file);
  // Should the count be taken, the run ends on a fault instead of printing
  // for ever.
  printers.fail_at(1, 100000, {.error = true});
  print_with_keys("16777216\r1\rMIXTAPE\r");
  EXPECT_EQ(printed(), mixtape_print);
}

TEST_F(PrintDialogueTest, TheSidePrintedIsTheOneTheNextLabelEntryShows) {
  store("MIXTAPE.lbl", mixtape_file);
  keys().type("0\rMIXTAPE\rNEXT\rNAME\r0\r");
  EXPECT_THROW(run([&] {
                 print_labels(state);
                 create_label(state);
               }),
               ScriptExhausted);
  EXPECT_NE(screen_text(screen()).find("SIDE # A\n"), std::string::npos) << screen_text(screen());
}

// A comma typed inside quotes stays in its line through the file, and every
// later value keeps its place.
TEST_F(PrintDialogueTest, ATitleWithACommaIsPrintedInItsPlaceAndTheSideWhereItBelongs) {
  keys().type("HELLO\rHELLO\r1\rB\r\"Hello, Goodbye\"\rLIVE\r\r");
  run([&] { create_label(state); });
  print_with_keys("1\rHELLO\r");
  EXPECT_EQ(printed(), job_prefix + joined({
                                        hex_bytes("1B 33 12 1B 45") + Text(15, ' ') + "HELLO" +
                                            hex_bytes("1B 46 0F 1B 53 0D 0A"),
                                        Text(19, ' ') + " 1. Hello, Goodbye \r\n",
                                        repeated(empty_label_line, 5),
                                        hex_bytes("1B 32 1B 45") + "SIDE\r\n",
                                        "  B" + hex_bytes("1B 46 0D 0A"),
                                        hex_bytes("0F 1B 53 01 0D 0A"),
                                        "\r\n",
                                        Text(27, ' ') + "LIVE\r\n",
                                        hex_bytes("1B 53 00") + empty_label_line,
                                        hex_bytes("0C"),
                                    }));
}

TEST_F(PrintDialogueTest, AMissingFileEndsTheRunBelowTheWaitMessage) {
  print_with_keys("1\rNONE\r");
  EXPECT_EQ(masked_screen(),
            rows({{12, please_wait}, {14, "File not found at address 1C3E:...."}}));
  EXPECT_EQ(cursor_text(screen()), "16,1 normal");
  EXPECT_EQ(printed(), job_prefix);
}

struct BadFileCase {
  const char* name;
  std::vector<Text> lines;
  const char* message;
};

class BadFileTest : public PrintDialogueTest, public ::testing::WithParamInterface<BadFileCase> {};

// All ten values are read before the first copy, so nothing follows the prefix.
TEST_P(BadFileTest, EndsTheRunBeforeAnyCopy) {
  store("BAD.lbl", label_file(GetParam().lines));
  print_with_keys("1\rBAD\r");
  EXPECT_EQ(row_text(screen(), 12), please_wait);
  EXPECT_EQ(masked_addresses(row_text(screen(), 14)),
            GetParam().message + " at address 1C3E:...."s);
  EXPECT_EQ(printed(), job_prefix);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadFileTest,
    ::testing::Values(BadFileCase{"NineValues",
                                  {"MIXTAPE", "", "", "", "", "", "", "LIVE", ""},
                                  "Input past end"},
                      BadFileCase{"NameTooWide",
                                  {Text(36, 'N'), "", "", "", "", "", "", "", "", "A"},
                                  "Illegal function call"},
                      // Each value is centred as it is read, so the name fails before the
                      // missing lines are noticed.
                      BadFileCase{"NameTooWideAlone", {Text(36, 'N')}, "Illegal function call"}),
    [](const auto& info) { return info.param.name; });

TEST_F(PrintDialogueTest, AnAbsentPrinterFailsAtThePrefixBeforeTheFileIsAsked) {
  printers.set_absent(1);
  store("MIXTAPE.lbl", mixtape_file);
  print_with_keys("1\rMIXTAPE\r");
  EXPECT_EQ(masked_screen(), rows({{10, count_heading},
                                   {12, count_second_line},
                                   {14, indented(36, "? 1")},
                                   {16, "Device Unavailable at address 1C3E:...."}}));
  EXPECT_EQ(printed(), "");
}

struct FaultCase {
  const char* name;
  PrinterStatus status;
  const char* message;
};

class PrinterFaultTest : public PrintDialogueTest,
                         public ::testing::WithParamInterface<FaultCase> {};

TEST_P(PrinterFaultTest, StopsTheCopyAfterTheBytesBeforeTheFault) {
  store("MIXTAPE.lbl", mixtape_file);
  const int failing_byte = 60;  // in the first label line
  printers.fail_at(1, failing_byte, GetParam().status);
  print_with_keys("2\rMIXTAPE\r");
  EXPECT_EQ(printed(), mixtape_print.substr(0, failing_byte));
  EXPECT_EQ(masked_addresses(row_text(screen(), 14)),
            GetParam().message + " at address 1C3E:...."s);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, PrinterFaultTest,
    ::testing::Values(FaultCase{"PaperOut", {.paper_out = true, .error = true}, "Out of Paper"},
                      FaultCase{"Fault", {.error = true}, "Device Fault"},
                      FaultCase{"TimeOut", {.time_out = true}, "Device Timeout"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace cassette::testing
