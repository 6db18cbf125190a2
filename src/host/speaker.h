#pragma once

#include "host/clock.h"

namespace cassette {

// The PC speaker. A tone plays on by itself; the console keeps its timing.
class Speaker {
 public:
  virtual ~Speaker() = default;
  virtual void start_tone(int hertz, Duration length) = 0;
  virtual void silence() = 0;
};

}  // namespace cassette
