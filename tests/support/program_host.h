#pragma once

// The whole program on the in-memory host: console, drives, printer ports,
// the channels over them and the run's state, as a test builds a dialogue.

#include <functional>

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

  ProgramHost() {
    channels.init_printer_channel();
    state.label.side = "1";
  }

  ScriptedKeyboard& keys() { return host.keyboard; }
  const Screen& screen() const { return console.screen(); }

  // Runs the body as main runs the program: whatever end it comes to is
  // carried out (report, break stop, channels closed).
  int run(const std::function<void()>& body) { return run_to_end(console, channels, body); }
};

}  // namespace cassette::testing
