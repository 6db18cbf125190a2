#pragma once

// The whole program on the in-memory host: the program wired on the console's
// host, the drives and the printer ports as main wires it on the Linux host.
// ProgramTest is the same as a GoogleTest fixture, its parts by their names.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/wired_program.h"
#include "memory_host.h"
#include "memory_storage.h"

namespace cassette::testing {

struct ProgramHost {
  ConsoleHost host;
  MemoryDrives drives;
  MemoryPrinterPorts printers;
  WiredProgram wired{host.parts(drives, printers)};
  Console& console = wired.console;
  Channels& channels = wired.channels;
  RunState& state = wired.state;

  explicit ProgramHost(int width = max_screen_width) : host(width) {}

  ScriptedKeyboard& keys() { return host.keyboard; }
  const Screen& screen() const { return console.screen(); }
  const std::vector<RecordingSpeaker::Tone>& tones() const { return host.speaker.tones(); }

  // Runs the body as main runs the program: whatever end it comes to is
  // carried out (report, break stop, channels closed).
  int run(const std::function<void()>& body) { return wired.run(body); }
};

class ProgramTest : public ::testing::Test, protected ProgramHost {};

}  // namespace cassette::testing
