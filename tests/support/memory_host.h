#pragma once

// The in-memory host the tests run the program on: a fake clock, a display
// that keeps the last picture shown, a keyboard that plays a script of keys
// and breaks, and a speaker that records its tones.

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "host/clock.h"
#include "host/display.h"
#include "host/drives.h"
#include "host/end_requests.h"
#include "host/host_parts.h"
#include "host/keyboard.h"
#include "host/printer_ports.h"
#include "host/speaker.h"

namespace cassette::testing {

// Thrown when the program waits for a key that the script no longer has.
struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("the key script has run out") {}
};

class FakeClock : public Clock {
 public:
  TimePoint now() override { return now_; }
  void sleep_until(TimePoint deadline) override;
  void advance(Duration length) { now_ += length; }
  void set(TimePoint when) { now_ = when; }
  // Total time spent in sleep_until.
  Duration slept() const { return slept_; }

 private:
  TimePoint now_{};
  Duration slept_{};
};

class MemoryDisplay : public Display {
 public:
  explicit MemoryDisplay(int width = max_screen_width) : width_(width) {}
  int width() const override { return width_; }
  void show(const Screen& screen) override;
  const Screen& shown() const { return shown_; }
  int show_count() const { return show_count_; }
  // Called with each picture as it is shown: the program shows its screen
  // before every wait and pause, so this is how a test watches the waits.
  std::function<void(const Screen&)> on_show;

 private:
  int width_;
  Screen shown_{};
  int show_count_ = 0;
};

// The script's end requests come in their places among the keys.
class ScriptedKeyboard : public Keyboard, public EndRequests {
 public:
  explicit ScriptedKeyboard(FakeClock& clock) : clock_(clock) {}

  // Script building: each event arrives at the time set by `at` (now by default).
  ScriptedKeyboard& at(TimePoint when);
  ScriptedKeyboard& type(std::string_view bytes);  // one key per byte
  ScriptedKeyboard& key(std::uint8_t code);
  ScriptedKeyboard& extended(std::uint8_t scan);
  ScriptedKeyboard& press_break();  // Ctrl-Break, in its place in the script
  ScriptedKeyboard& request_end();  // SIGTERM, in its place in the script
  // Sets the break flag at once.
  void break_now() { break_flag_ = true; }
  // Asks the run to end at once.
  void end_now() { end_flag_ = true; }

  bool script_done() const { return events_.empty(); }

  std::optional<Key> read_key() override;
  bool take_break() override;
  bool end_requested() override;
  void wait(std::optional<TimePoint> deadline) override;

 private:
  enum class Kind { key, brk, end };
  struct Event {
    Kind kind;
    Key key;
    TimePoint when;
  };
  void deliver_signals();
  bool key_due() const;

  FakeClock& clock_;
  std::deque<Event> events_;
  std::optional<TimePoint> next_time_;
  bool break_flag_ = false;
  bool end_flag_ = false;
};

class RecordingSpeaker : public Speaker {
 public:
  struct Tone {
    TimePoint start;
    int hertz;
    Duration length;
    friend bool operator==(const Tone&, const Tone&) = default;
  };
  explicit RecordingSpeaker(FakeClock& clock) : clock_(clock) {}
  void start_tone(int hertz, Duration length) override;
  void silence() override { ++silence_count_; }
  const std::vector<Tone>& tones() const { return tones_; }
  int silence_count() const { return silence_count_; }

 private:
  FakeClock& clock_;
  std::vector<Tone> tones_;
  int silence_count_ = 0;
};

// The console's part of the host, wired together.
struct ConsoleHost {
  FakeClock clock;
  MemoryDisplay display;
  ScriptedKeyboard keyboard{clock};
  RecordingSpeaker speaker{clock};
  explicit ConsoleHost(int width = max_screen_width) : display(width) {}
  // The whole host, with these drives and printers.
  HostParts parts(Drives& drives, PrinterPorts& printers) {
    return {display, keyboard, speaker, clock, keyboard, drives, printers};
  }
};

}  // namespace cassette::testing
