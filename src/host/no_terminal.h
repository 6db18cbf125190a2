#pragma once

#include "host/display.h"
#include "host/speaker.h"

namespace cassette {

// The display and speaker of a front end that runs without a terminal (the
// tools that make, read and print label files): nothing is shown and nothing
// sounds.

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

}  // namespace cassette
