#pragma once

#include <gtest/gtest.h>

#include "memory_host.h"
#include "screen_text.h"
#include "services/console/console.h"

namespace cassette::testing {

// A console on the in-memory host, at the start values.
class ConsoleTest : public ::testing::Test {
 protected:
  ConsoleHost host;
  Console console{host.display, host.keyboard, host.speaker, host.clock};

  const Screen& screen() const { return console.screen(); }
  ScriptedKeyboard& keys() { return host.keyboard; }
  const std::vector<RecordingSpeaker::Tone>& tones() const { return host.speaker.tones(); }
};

}  // namespace cassette::testing
