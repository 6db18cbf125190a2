#pragma once

#include <cstdint>
#include <optional>

#include "host/clock.h"
#include "host/display.h"
#include "host/end_requests.h"
#include "host/keyboard.h"
#include "host/printer_ports.h"
#include "host/speaker.h"

namespace cassette {

// The parts of a front end that runs without a terminal (the tools that make,
// read and print label files): nothing is shown and nothing sounds.

class BlankDisplay : public Display {
 public:
  int width() const override { return max_screen_width; }
  void show(const Screen&) override {}
};

class SilentSpeaker : public Speaker {
 public:
  void start_tone(int, Duration) override {}
  void silence() override {}
};

// And of one that only reads files through the program: it is never typed
// at and never waits, its time stands still, it has no printer, and no end
// is asked of it, since the tool's own signal handlers end it.

class NoKeys : public Keyboard {
 public:
  std::optional<Key> read_key() override { return std::nullopt; }
  bool take_break() override { return false; }
  void wait(std::optional<TimePoint>) override {}
};

class StillClock : public Clock {
 public:
  TimePoint now() override { return {}; }
  void sleep_until(TimePoint) override {}
};

class NoEndRequests : public EndRequests {
 public:
  bool end_requested() override { return false; }
};

class NoPrinters : public PrinterPorts {
 public:
  bool present(int) const override { return false; }
  void initialise(int) override {}
  PrinterStatus send(int, std::uint8_t) override { return {}; }
  PrinterStatus flush(int) override { return {}; }
  PrinterStatus end_job(int) override { return {}; }
};

}  // namespace cassette
