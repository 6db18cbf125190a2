/*
 * Exercises the console's key reading, beeps, pauses and finish on a simulated host. The scripted
 * keyboard releases keys, breaks and end requests at set times, and waiting moves the host's
 * clock, so a test can state exactly when something happened. Polling returns at once, while the
 * other calls may wait and first bring the display up to date. A break comes back as code 3 from
 * the key calls but ends the run with BreakStop from a beep.
 */
#include <chrono>
#include <functional>
#include <stdexcept>

#include "console_fixture.h"
#include "services/runtime/run_error.h"

namespace cassette::testing {
namespace {

using namespace std::chrono_literals;

// One second after the clock's start, so a key set for this time has not arrived when a test
// begins.
constexpr TimePoint later{1s};

// The result is empty when no key is there, one character for a plain key, and NUL plus the scan
// code for an extended one.
struct PollCase {
  const char* name;
  std::function<void(ScriptedKeyboard&)> press;
  Text result;
};

class PollKey : public ConsoleTest, public ::testing::WithParamInterface<PollCase> {};

TEST_P(PollKey, GivesTheKeyAsATextAtOnce) {
  GetParam().press(keys());
  EXPECT_EQ(console.poll_key(), GetParam().result);
  // The clock has not moved and the screen is still blank: polling neither waits nor echoes the
  // key.
  EXPECT_EQ(host.clock.now(), TimePoint{});
  EXPECT_EQ(screen_text(screen()), rows({}));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PollKey,
    ::testing::Values(PollCase{"nothing", [](ScriptedKeyboard&) {}, ""},
                      PollCase{"not_yet", [](ScriptedKeyboard& k) { k.at(later).type("x"); }, ""},
                      PollCase{"enter", [](ScriptedKeyboard& k) { k.key(13); }, "\r"},
                      PollCase{"escape", [](ScriptedKeyboard& k) { k.key(27); }, "\x1B"},
                      PollCase{"space", [](ScriptedKeyboard& k) { k.type(" "); }, " "},
                      PollCase{"high_code", [](ScriptedKeyboard& k) { k.key(0x82); }, "\x82"},
                      PollCase{"f1", [](ScriptedKeyboard& k) { k.extended(59); }, Text{'\0', 59}},
                      PollCase{"ctrl_break", [](ScriptedKeyboard& k) { k.press_break(); }, "\x03"},
                      // A break pending is taken before the keys typed after it.
                      PollCase{"break_first",
                               [](ScriptedKeyboard& k) {
                                 k.type("a");
                                 // The break overtakes the "a" that was typed before it, unlike
                                 // press_break, which keeps its place among the keys.
                                 k.break_now();
                               },
                               "\x03"}),
    [](const auto& info) { return info.param.name; });

TEST_F(ConsoleTest, PollKeyTakesKeysInTheOrderPressedAndABreakOnlyOnce) {
  keys().type("1");
  keys().press_break();
  keys().type("2");
  EXPECT_EQ(console.poll_key(), "1");
  EXPECT_EQ(console.poll_key(), "\x03");
  EXPECT_EQ(console.poll_key(), "2");
  // Empty, so the break was used up by the poll that returned it.
  EXPECT_EQ(console.poll_key(), "");
}

TEST_F(ConsoleTest, TheSecondOfTwoBeepsWaitsForTheFirstToEnd) {
  host.clock.set(later);
  console.beep();
  console.beep();
  // The length of one beep, and so the time the second has to wait.
  const Duration four_ticks = 4 * system_tick;
  EXPECT_EQ(tones(), (std::vector<RecordingSpeaker::Tone>{{later, 800, four_ticks},
                                                          {later + four_ticks, 800, four_ticks}}));
  // It returns as soon as its own tone has started.
  EXPECT_EQ(host.clock.now(), later + four_ticks);
}

TEST_F(ConsoleTest, ABeepShowsTheScreenFirst) {
  console.print_text("first");
  console.beep();
  // Looks at what the display was last given, not at the console's own screen, which would hold
  // the text even without an update.
  EXPECT_EQ(screen_text(host.display.shown()), rows({{1, "first"}}));
  console.print_text(" then");
  console.beep();
  EXPECT_EQ(screen_text(host.display.shown()), rows({{1, "first then"}}));
}

TEST_F(ConsoleTest, ABeepAfterTheToneHasEndedDoesNotWait) {
  console.beep();
  host.clock.advance(1s);
  console.beep();
  EXPECT_EQ(tones().back().start, TimePoint{1s});
  // Advancing the clock by hand does not count as sleep, so zero means that the beep itself did
  // not wait.
  EXPECT_EQ(host.clock.slept(), Duration{});
}

TEST_F(ConsoleTest, ABeepWithABreakPendingStopsTheRunWithoutATone) {
  keys().break_now();
  EXPECT_THROW(console.beep(), BreakStop);
  EXPECT_TRUE(tones().empty());
}

TEST_F(ConsoleTest, ABreakWhileABeepWaitsStopsTheRunBeforeItsTone) {
  console.beep();
  // One tick in, while the second beep is still waiting out the four ticks of the first.
  keys().at(TimePoint{system_tick}).press_break();
  EXPECT_THROW(console.beep(), BreakStop);
  EXPECT_EQ(tones().size(), 1u);
}

TEST_F(ConsoleTest, ABreakTakenByThePollSilencesTheToneSoThatTheNextBeepNeedNotWait) {
  console.beep();
  keys().break_now();
  EXPECT_EQ(console.poll_key(), "\x03");
  // Taking the break cuts the first tone off, so the next beep starts at time zero with the clock
  // unmoved.
  EXPECT_EQ(host.speaker.silence_count(), 1);
  console.beep();
  EXPECT_EQ(tones().back().start, TimePoint{});
}

TEST_F(ConsoleTest, APauseSleepsItsLengthAndLeavesKeysAndBreaksQueued) {
  console.print_text("shown");
  keys().at(TimePoint{100ms}).press_break().type("k");
  console.pause(2s);
  // The break at 100 ms does not shorten the pause; both it and the key are still there to be
  // polled afterwards.
  EXPECT_EQ(host.clock.now(), TimePoint{2s});
  EXPECT_EQ(screen_text(host.display.shown()), rows({{1, "shown"}}));
  EXPECT_EQ(console.poll_key(), "\x03");
  EXPECT_EQ(console.poll_key(), "k");
}

// One way for a program to be waiting when the request to end arrives.
struct EndRequestCase {
  const char* name;
  std::function<void(Console&)> action;
};

class EndRequest : public ConsoleTest, public ::testing::WithParamInterface<EndRequestCase> {};

// SIGTERM and SIGHUP end the run as a break does wherever keys are read or
// the console sleeps.
TEST_P(EndRequest, StopsTheRunAsABreak) {
  keys().at(TimePoint{100ms}).request_end();
  // A key after the request lets the waiting cases finish normally if the request is missed, so
  // the test fails instead of hanging.
  keys().at(TimePoint{200ms}).type("x");
  EXPECT_THROW(GetParam().action(console), BreakStop);
}

INSTANTIATE_TEST_SUITE_P(Places, EndRequest,
                         ::testing::Values(EndRequestCase{"pause", [](Console& c) { c.pause(1s); }},
                                           EndRequestCase{"wait_for_key",
                                                          [](Console& c) { c.wait_for_key(); }},
                                           EndRequestCase{"poll_loop",
                                                          [](Console& c) {
                                                            // The loop of a program that polls for a key and
                                                            // sleeps between polls.
                                                            while (c.poll_key().empty()) {
                                                              c.wait_for_input();
                                                            }
                                                          }}),
                         [](const auto& info) { return info.param.name; });

TEST_F(ConsoleTest, WaitForKeyGivesKeysAndATakenBreakAsCodeThree) {
  keys().extended(83).at(later).type("q");
  // Scripted last but delivered first, ahead of the extended key already queued.
  keys().break_now();
  EXPECT_EQ(console.wait_for_key(), (Key{3, 0}));
  EXPECT_EQ(console.wait_for_key(), (Key{0, 83}));
  EXPECT_EQ(console.wait_for_key(), (Key{'q', 0}));
  EXPECT_EQ(host.clock.now(), later);
}

TEST_F(ConsoleTest, TheHookRunsAndTheViewIsUpdatedBeforeEveryWait) {
  int hook_calls = 0;
  console.set_before_wait([&] {
    ++hook_calls;
    // What the hook sees is the program's state before the view is shown.
    EXPECT_LT(host.display.show_count(), hook_calls);
  });
  console.print_text("before the wait");
  keys().at(later).type("a");
  console.wait_for_key();
  EXPECT_EQ(hook_calls, 1);
  EXPECT_EQ(screen_text(host.display.shown()), rows({{1, "before the wait"}}));

  console.pause(1s);
  EXPECT_EQ(hook_calls, 2);
  // Finishing counts as a wait too and runs the hook once more.
  console.finish();
  EXPECT_EQ(hook_calls, 3);
}

TEST_F(ConsoleTest, AFailureOfTheHookReachesTheWaitingCaller) {
  console.set_before_wait([] { throw std::runtime_error("printer"); });
  // With a key on its way the wait would end normally, so the exception can only come from the
  // hook.
  keys().at(later).type("a");
  EXPECT_THROW(console.wait_for_key(), std::runtime_error);
}

TEST_F(ConsoleTest, FinishSilencesTheToneAndShowsTheCursorMark) {
  // Finishing must also work with no hook set.
  console.set_before_wait({});
  console.print_text("last");
  console.finish();
  // The speaker is silenced even though no tone was started.
  EXPECT_EQ(host.speaker.silence_count(), 1);
  // Row 1, column 5: just after the four letters of "last".
  EXPECT_EQ(cursor_text(host.display.shown()), "1,5 normal");
  EXPECT_EQ(screen_text(host.display.shown()), rows({{1, "last"}}));
}

}  // namespace
}  // namespace cassette::testing
