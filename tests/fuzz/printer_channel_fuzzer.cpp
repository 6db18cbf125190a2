// Any sequence of texts, tabs and line ends sent through the printer channel
// keeps the printer's column below 80, ends every CR with an LF, and a
// printer fault stops it after the bytes before the failing one.

#include "fuzz_input.h"
#include "program_host.h"
#include "services/runtime/run_error.h"

namespace cassette::testing {
namespace {

constexpr int width = 80;
constexpr char carriage_return = '\r';
constexpr char line_feed = '\n';

// Follows the bytes the printer receives: the column counts those of 20 hex
// and above since the last CR; an LF must follow every CR, and a CR the 80th
// counted byte of a line.
class ColumnWatch {
 public:
  explicit ColumnWatch(const std::string& received) : received_(received) {}

  // Takes the bytes received since the last call; the line end that one
  // owes must have come unless a fault cut the stream off.
  int column(bool cut_off = false) {
    for (; seen_ < received_.size(); ++seen_) {
      const char byte = received_[seen_];
      if (owed_ != 0) {
        require(byte == owed_, owed_ == line_feed ? "an LF follows every CR"
                                                  : "a CR LF follows the 80th byte of a line");
        owed_ = 0;
      }
      if (byte == carriage_return) {
        column_ = 0;
        owed_ = line_feed;
      } else if (static_cast<unsigned char>(byte) >= 0x20 && ++column_ == width) {
        owed_ = carriage_return;
      }
    }
    require(cut_off || owed_ == 0, "a line end is sent whole");
    return column_;
  }

 private:
  const std::string& received_;
  std::size_t seen_ = 0;
  int column_ = 0;
  char owed_ = 0;
};

int error_of(const PrinterStatus& flags) {
  if (flags.error) {
    return flags.paper_out ? error_code::out_of_paper : error_code::device_fault;
  }
  return flags.time_out ? error_code::device_timeout : 0;
}

// The first bytes set a fault: its flags and the index of the byte that gets
// them. Then each operation is a byte: a text of the length in the next byte,
// a tab to the column in the next two, or a line end.
void check(const std::uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  const std::uint8_t flag_bits = in.next();
  const PrinterStatus flags{.paper_out = (flag_bits & 1) != 0,
                            .error = (flag_bits & 2) != 0,
                            .time_out = (flag_bits & 4) != 0};
  const std::size_t fault_index = in.next_pair();
  const int fault = error_of(flags);
  ProgramHost program;
  program.printers.fail_at(1, static_cast<int>(fault_index), flags);
  const std::string& received = program.printers.received(1);
  ColumnWatch watch(received);
  try {
    while (!in.done()) {
      switch (in.next() % 3) {
        case 0:
          program.channels.printer_write(in.take(in.next()));
          watch.column();
          break;
        case 1: {
          const auto n = static_cast<std::int16_t>(in.next_pair());
          program.channels.printer_tab_to(n);
          require(watch.column() == (n < 1 ? 0 : (n - 1) % width), "a tab reaches its column");
          break;
        }
        default:
          program.channels.printer_end_line();
          require(watch.column() == 0 && received.ends_with("\r\n"), "a line end sends CR LF");
      }
    }
  } catch (const RunError& error) {
    require(fault != 0 && error.code == fault, "a fault gives the error of its flags");
    require(received.size() == fault_index, "a fault leaves the bytes before the failing one");
    watch.column(true);
    return;
  }
  require(fault == 0 || received.size() <= fault_index, "a fault's flags stop the run");
}

}  // namespace
}  // namespace cassette::testing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  cassette::testing::check(data, size);
  return 0;
}
