// A whole run, a label typed in full and then printed twice, with one host
// operation failing at a time: every remove, create, open, record read,
// record write and close of the drives and every byte to the printer in
// turn. Each run must end with the report of its fault, the label file as
// far as it was written, nothing printed beyond the failing byte, and every
// file closed.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/program.h"
#include "golden_files.h"
#include "program_host.h"
#include "screen_text.h"

namespace cassette::testing {
namespace {

const std::string label_name = "MIXTAPE.lbl";
// Already on the drive, so that the label entry must remove it first.
const std::string earlier_label = label_file({"AN EARLIER LABEL"});
const std::string job_prefix = "\x1B\x43\x0B";

// The answers of the label entry, long enough to fill several records.
const std::vector<std::string> label_answers = {
    "MIXTAPE",
    "SONGS FOR THE LONG DRIVE HOME VOL 2",
    "6",
    "SIDE B  RECORDED FROM THE RADIO ON A SUNDAY AFTERNOON WITH THE WINDOWS OPEN AND THE "
    "VOLUME SET TOO LOUD FOR THE NEIGHBOURS",
    "Here Comes The Sun",
    "A Long And Winding Road Through The Hills",
    "Blue",
    "Northern Lights Over A Quiet Harbour Town",
    "Yesterday",
    "The Last Song On The Tape Before The Leader Runs Out",
    "MADE FOR THE SUMMER TRIP TO THE COAST AND BACK AGAIN",
    "PLAY LOUD"};

// Past both title screens, the label typed in full, two copies of it
// printed, and the exit.
std::string whole_run_keys() {
  std::string keys = "B 1";
  for (const std::string& answer : label_answers) {
    keys += answer + "\r";
  }
  return keys + "22\rMIXTAPE\r3";
}

struct RunResult {
  // The last row that is not blank.
  std::string last_row;
  std::optional<std::string> label_file;
  std::string printed;
  int open_handles = 0;
  // The operations of each kind, in the order of DriveOperation.
  std::array<int, 6> operations{};
};

int count_of(const RunResult& run, DriveOperation kind) {
  return run.operations[static_cast<std::size_t>(kind)];
}

// One whole run, with the fault that `inject` sets up.
RunResult run_whole(const std::function<void(ProgramHost&)>& inject) {
  ProgramHost program;
  program.drives.put_file(label_name, earlier_label);
  program.keys().type(whole_run_keys());
  inject(program);
  try {
    EXPECT_EQ(program.run([&] { run_program(program.state); }), 0);
  } catch (const ScriptExhausted&) {
    ADD_FAILURE() << "the run asked for more keys\n" << screen_text(program.screen());
  }
  RunResult result;
  for (int row = screen_rows; row >= 1 && result.last_row.empty(); --row) {
    result.last_row = row_text(program.screen(), row);
  }
  if (program.drives.has_file(label_name)) {
    result.label_file = program.drives.file_bytes(label_name);
  }
  result.printed = program.printers.received(1);
  result.open_handles = program.drives.open_handle_count();
  for (std::size_t kind = 0; kind < result.operations.size(); ++kind) {
    result.operations[kind] = program.drives.operation_count(static_cast<DriveOperation>(kind));
  }
  return result;
}

const RunResult& clean_run() {
  static const RunResult run = run_whole([](ProgramHost&) {});
  return run;
}

// The bytes put into the label file in the run without faults.
std::string clean_bytes() {
  const std::string& file = *clean_run().label_file;
  return file.substr(0, file.find('\x1A'));
}

void expect_report(const RunResult& run, const std::string& message) {
  EXPECT_EQ(masked_addresses(run.last_row), message + " at address 1C3E:....");
}

// The run came to its end at the exit as the run without faults did.
void expect_clean_end(const RunResult& run) {
  EXPECT_EQ(run.last_row, "");
  EXPECT_EQ(run.label_file, clean_run().label_file);
  EXPECT_EQ(run.printed, clean_run().printed);
  EXPECT_EQ(run.open_handles, 0);
}

TEST(WholeRun, WithoutAFaultSavesTheLabelPrintsItTwiceAndEnds) {
  const RunResult& run = clean_run();
  EXPECT_EQ(run.last_row, "");
  ASSERT_TRUE(run.label_file);
  const std::string bytes = clean_bytes();
  EXPECT_EQ(*run.label_file, written_file(bytes));
  EXPECT_EQ(std::ranges::count(bytes, '\n'), 10);
  EXPECT_TRUE(bytes.starts_with(label_answers[1] + "\r\n"));
  EXPECT_TRUE(bytes.ends_with(label_answers[3] + "\r\n"));
  EXPECT_TRUE(run.printed.starts_with(job_prefix));
  EXPECT_EQ(std::ranges::count(run.printed, '\f'), 2);
  EXPECT_EQ(run.open_handles, 0);
  // Records are written while the label is typed, not only at its close.
  EXPECT_GE(count_of(run, DriveOperation::write), 4);
  EXPECT_GE(count_of(run, DriveOperation::read), 4);
}

struct DriveFault {
  DriveOperation kind;
  DriveStatus status;
  const char* message;
};

void PrintTo(const DriveFault& fault, std::ostream* out) {
  *out << fault.message;
}

// What the label file holds after the nth operation of the kind failed.
std::optional<std::string> file_after(const DriveFault& fault, int nth) {
  switch (fault.kind) {
    case DriveOperation::remove:
      return earlier_label;
    case DriveOperation::create:
      return std::nullopt;
    case DriveOperation::write: {
      const std::size_t before = std::size_t{record_size} * static_cast<std::size_t>(nth - 1);
      if (fault.status == DriveStatus::disk_full) {
        // Closed at once: the records before, without the end mark.
        return clean_run().label_file->substr(0, before);
      }
      // Kept open and closed at the end of the run: every byte put before the
      // one that needed the failed record. A close whose last record failed
      // is finished again there, its end mark put only once.
      return written_file(clean_bytes().substr(0, before + record_size));
    }
    default:
      return clean_run().label_file;
  }
}

// "write_Diskfull": the kind and the message.
std::string drive_fault_name(const ::testing::TestParamInfo<DriveFault>& info) {
  static const char* const kinds[] = {"remove", "create", "open", "read", "write", "close"};
  std::string name = std::string(kinds[static_cast<int>(info.param.kind)]) + "_";
  for (const char c : std::string(info.param.message)) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      name += c;
    }
  }
  return name;
}

class DriveFaultTest : public ::testing::TestWithParam<DriveFault> {};

TEST_P(DriveFaultTest, EachOperationOfTheKindInTurnEndsTheRunWithItsReport) {
  const DriveFault& fault = GetParam();
  const int count = count_of(clean_run(), fault.kind);
  ASSERT_GT(count, 0);
  for (int nth = 1; nth <= count + 1; ++nth) {
    SCOPED_TRACE("operation " + std::to_string(nth) + " of " + std::to_string(count));
    const RunResult run = run_whole(
        [&](ProgramHost& program) { program.drives.fail_at(fault.kind, nth, fault.status); });
    if (nth > count) {
      expect_clean_end(run);
      break;
    }
    expect_report(run, fault.message);
    EXPECT_EQ(run.label_file, file_after(fault, nth));
    EXPECT_TRUE(clean_run().printed.starts_with(run.printed)) << run.printed;
    if (fault.kind == DriveOperation::open || fault.kind == DriveOperation::read) {
      // The label is read whole before any copy.
      EXPECT_EQ(run.printed, job_prefix);
    }
    EXPECT_EQ(run.open_handles, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, DriveFaultTest,
    ::testing::Values(
        DriveFault{DriveOperation::remove, DriveStatus::write_protected, "Disk Write Protect"},
        DriveFault{DriveOperation::remove, DriveStatus::media_error, "Disk Media Error"},
        DriveFault{DriveOperation::create, DriveStatus::too_many_files, "Too many files"},
        DriveFault{DriveOperation::create, DriveStatus::not_ready, "Disk not Ready"},
        DriveFault{DriveOperation::write, DriveStatus::disk_full, "Disk full"},
        DriveFault{DriveOperation::write, DriveStatus::io_error, "Device I/O Error"},
        DriveFault{DriveOperation::write, DriveStatus::write_protected, "Disk Write Protect"},
        DriveFault{DriveOperation::close, DriveStatus::io_error, "Device I/O Error"},
        DriveFault{DriveOperation::close, DriveStatus::disk_full, "Disk full"},
        DriveFault{DriveOperation::open, DriveStatus::not_found, "File not found"},
        DriveFault{DriveOperation::open, DriveStatus::not_ready, "Disk not Ready"},
        DriveFault{DriveOperation::read, DriveStatus::media_error, "Disk Media Error"},
        DriveFault{DriveOperation::read, DriveStatus::not_ready, "Disk not Ready"}),
    drive_fault_name);

struct PrinterFault {
  PrinterStatus flags;
  // Nothing for flags that are no fault.
  const char* message;
};

void PrintTo(const PrinterFault& fault, std::ostream* out) {
  *out << (fault.message ? fault.message : "no fault");
}

std::string printer_fault_name(const ::testing::TestParamInfo<PrinterFault>& info) {
  static const char* const names[] = {"OutOfPaper", "DeviceFault", "DeviceTimeout",
                                      "PaperOutAlone"};
  return names[info.index];
}

class PrinterFaultTest : public ::testing::TestWithParam<PrinterFault> {};

TEST_P(PrinterFaultTest, EachByteInTurnStopsThePrinterThere) {
  const PrinterFault& fault = GetParam();
  const std::string& printed = clean_run().printed;
  for (std::size_t index = 0; index <= printed.size(); ++index) {
    SCOPED_TRACE("byte " + std::to_string(index) + " of " + std::to_string(printed.size()));
    const RunResult run = run_whole([&](ProgramHost& program) {
      program.printers.fail_at(1, static_cast<int>(index), fault.flags);
    });
    if (index == printed.size() || !fault.message) {
      expect_clean_end(run);
      continue;
    }
    expect_report(run, fault.message);
    EXPECT_EQ(run.printed, printed.substr(0, index));
    EXPECT_EQ(run.label_file, clean_run().label_file);
    EXPECT_EQ(run.open_handles, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, PrinterFaultTest,
                         ::testing::Values(PrinterFault{{.paper_out = true, .error = true},
                                                        "Out of Paper"},
                                           PrinterFault{{.error = true}, "Device Fault"},
                                           PrinterFault{{.time_out = true}, "Device Timeout"},
                                           PrinterFault{{.paper_out = true}, nullptr}),
                         printer_fault_name);

}  // namespace
}  // namespace cassette::testing
