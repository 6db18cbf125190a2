#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "memory_host.h"
#include "memory_storage.h"
#include "services/channels/channels.h"
#include "services/console/console.h"
#include "services/runtime/run_error.h"

namespace cassette::testing {

// The channels on the in-memory drives and printers, started as the program
// starts them.
class ChannelsTest : public ::testing::Test {
 protected:
  ChannelsTest() { channels.init_printer_channel(); }

  // The code of the run-time error that `action` raises, or 0 for none.
  static int error_of(const std::function<void()>& action) {
    try {
      action();
    } catch (const RunError& error) {
      return error.code;
    }
    return 0;
  }

  // Writes the lines to a new file on channel 1 and closes it.
  void write_file(const Text& name, const std::vector<Text>& lines) {
    channels.open_for_output(1, name);
    for (const Text& line : lines) {
      channels.write_line(1, line);
    }
    channels.close_channel(1);
  }

  ConsoleHost host;
  Console console{host.display, host.keyboard, host.speaker, host.clock};
  MemoryDrives drives;
  MemoryPrinterPorts printers;
  Channels channels{drives, printers, console};
};

// A whole record of zero bytes after the given ones.
inline std::string padded_record(const std::string& bytes) {
  std::string record = bytes;
  record.resize(128, '\0');
  return record;
}

}  // namespace cassette::testing
