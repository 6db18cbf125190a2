#pragma once

// The whole program on the in-memory host: console, drives, printer ports,
// the channels over them and the run's state, started as main starts them.
// ProgramHost is the one wiring of it; ProgramTest is the same as a
// GoogleTest fixture, its parts by their names.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/run_end.h"
#include "dialogue/run_state.h"
#include "memory_host.h"
#include "memory_storage.h"
#include "services/channels/channels.h"
#include "services/console/console.h"

namespace cassette::testing {

struct ProgramHost {
  ConsoleHost host;
  MemoryDrives drives;
  MemoryPrinterPorts printers;
  Console console{host.display, host.keyboard, host.speaker, host.clock};
  Channels channels{drives, printers, console};
  RunState state{console, channels, {}, {}};

  explicit ProgramHost(int width = max_screen_width) : host(width) {
    channels.init_printer_channel();
    state.label.side = "1";
  }

  ScriptedKeyboard& keys() { return host.keyboard; }
  const Screen& screen() const { return console.screen(); }
  const std::vector<RecordingSpeaker::Tone>& tones() const { return host.speaker.tones(); }

  // Runs the body as main runs the program: whatever end it comes to is
  // carried out (report, break stop, channels closed).
  int run(const std::function<void()>& body) { return run_to_end(console, channels, body); }
};

class ProgramTest : public ::testing::Test, protected ProgramHost {};

}  // namespace cassette::testing
