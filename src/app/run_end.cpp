#include "app/run_end.h"

#include <optional>

#include "dialogue/run_state.h"
#include "services/runtime/end_request.h"

namespace cassette {

namespace {

// The first group of every reported address: the same for the whole program.
constexpr unsigned program_segment = 0x1C3E;

Text hex_group(unsigned value) {
  constexpr char digits[] = "0123456789ABCDEF";
  Text group(4, '0');
  for (int i = 3; i >= 0; --i) {
    group[i] = digits[value & 0xF];
    value >>= 4;
  }
  return group;
}

// The last part of every end: the line end, the channels closed, the sound
// off and the cursor visible. A failure while closing or flushing is reported
// once, and only when the run is not already ending with a report.
void finish_run(Console& console, Channels& channels, bool reported) {
  console.end_line();
  std::optional<RunError> failure = channels.close_all_channels();
  try {
    // Printer output still held by the host must reach the printer.
    channels.flush_printers();
  } catch (const RunError& error) {
    failure = failure.value_or(error);
  } catch (const BreakStop&) {
    // An end request that cut the flush short: the run is ending already.
  }
  if (failure && !reported) {
    report_error(console, *failure);
    console.end_line();
  }
  console.set_before_wait({});
  console.finish();
}

}  // namespace

void report_error(Console& console, const RunError& error) {
  console.end_line();
  console.print_text(Text(error_message(error.code)));
  console.print_text(" at address " + hex_group(program_segment) + ":" + hex_group(error.location));
  console.end_line();
}

int run_to_end(RunState& state, const std::function<void()>& body) {
  Console& console = state.console;
  Channels& channels = state.channels;
  bool reported = false;
  try {
    try {
      body();
    } catch (const RunError& failure) {
      raise_unless_ending(state.end_requests, failure);
    }
  } catch (const RunError& error) {
    report_error(console, error);
    reported = true;
  } catch (const BreakStop&) {
    console.end_line();
    console.print_text("*Break*");
  } catch (const NormalEnd&) {
  } catch (...) {
    // A fault of the program itself: the files keep what they hold, the
    // screen is left as it stands, and the caller reports the fault once the
    // terminal is given back.
    static_cast<void>(channels.close_all_channels());
    throw;
  }
  finish_run(console, channels, reported);
  return 0;
}

}  // namespace cassette
