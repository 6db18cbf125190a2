#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "error_of.h"
#include "golden_files.h"
#include "program_host.h"

namespace cassette::testing {

// The channels on the in-memory drives and printers, started as the program
// starts them.
class ChannelsTest : public ProgramTest {
 protected:
  // Writes the lines to a new file on channel 1 and closes it.
  void write_file(const Text& name, const std::vector<Text>& lines) {
    channels.open_for_output(1, name);
    for (const Text& line : lines) {
      channels.write_line(1, line);
    }
    channels.close_channel(1);
  }
};

}  // namespace cassette::testing
