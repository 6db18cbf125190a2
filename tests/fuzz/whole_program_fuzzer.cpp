// The whole program on the in-memory host, driven by a fuzzed label file on
// the drive, fuzzed keys, and one fuzzed fault of the drives and one of the
// printer. Every run ends (the keys run out into an end request, and long
// work is asked to end too); the cursor stays on the screen at every view;
// every file the run wrote holds whole records, with its end mark when no
// drive fault came in between; and no file stays open.

#include <chrono>
#include <optional>
#include <string>

#include "fuzz_input.h"
#include "program_host.h"

namespace cassette::testing {
namespace {

using namespace std::chrono_literals;

// Work that waits for nothing is asked to end after this many printer bytes.
constexpr int printer_byte_budget = 50'000;

// The failures a drive can give at any step. "Not found" is left to the
// names: a removal that finds nothing where a file stands is no answer a
// drive gives.
constexpr DriveStatus drive_statuses[] = {DriveStatus::disk_full,       DriveStatus::too_many_files,
                                          DriveStatus::write_protected, DriveStatus::not_ready,
                                          DriveStatus::media_error,     DriveStatus::io_error,
                                          DriveStatus::in_use};

void check(const std::uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  const std::uint8_t options = in.next();
  ProgramHost program(options & 1 ? 40 : 80);
  program.host.display.on_show = require_cursor_on_screen;
  ScriptedKeyboard& keys = program.keys();
  MemoryDrives& drives = program.drives;
  MemoryPrinterPorts& printers = program.printers;

  // The label on the drive: MIX.lbl, up to 64 KiB.
  const std::string label = in.take(in.next_pair());
  drives.put_file("MIX.lbl", label);
  // One drive fault: none for an operation number of 0.
  const int drive_fault_at = in.next();
  const DriveStatus drive_fault = drive_statuses[in.next() % std::size(drive_statuses)];
  if (drive_fault_at != 0) {
    drives.fail_at(drive_fault_at, drive_fault);
  }
  // One printer fault, and which port is missing, if any.
  const int printer_fault_at = in.next_pair();
  const std::uint8_t printer_flags = in.next();
  printers.fail_at(1, printer_fault_at,
                   {.paper_out = (printer_flags & 1) != 0,
                    .error = (printer_flags & 2) != 0,
                    .time_out = (printer_flags & 4) != 0});
  if (printer_flags & 8) {
    printers.set_absent(1 + (printer_flags >> 4) % 3);
  }
  printers.on_send = [&](int, int index) {
    if (index >= printer_byte_budget) {
      keys.end_now();
    }
  };
  if (printer_flags & 0x80) {
    printers.fail_next_flush(1);
  }

  // Keys a second apart; 0 and a scan code an extended key, 0 0 a break.
  TimePoint when{};
  while (!in.done()) {
    when += 1s;
    keys.at(when);
    if (const std::uint8_t code = in.next(); code != 0) {
      keys.key(code);
    } else if (const std::uint8_t scan = in.next(); scan != 0) {
      keys.extended(scan);
    } else {
      keys.press_break();
    }
  }
  keys.at(when + 1s).request_end();

  try {
    require(program.wired.run() == 0, "every end gives exit status 0");
  } catch (const ScriptExhausted&) {
    require(false, "the run ends at the end request");
  }

  require(drives.open_handle_count() == 0, "no file stays open");
  for (const auto& [drive, name] : drives.file_names()) {
    const std::string bytes = drives.file_bytes(name, drive);
    if (drive == 0 && name == "MIX.lbl" && bytes == label) {
      continue;  // not written by the run
    }
    require(bytes.size() % record_size == 0, "a file holds whole records");
    if (drive_fault_at == 0) {
      require(!bytes.empty() && bytes.find('\x1A', bytes.size() - record_size) != std::string::npos,
              "a file ends in a record with its end mark");
    }
  }
}

}  // namespace
}  // namespace cassette::testing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  cassette::testing::check(data, size);
  return 0;
}
