// Every signal that asks the run to end, raised at every kind of wait and of
// long work: waiting for a key, a pause, a tone, a printer stall, the copy
// loop and the read of a file. Each ends the run as a break does: "*Break*",
// the files closed with what they hold, exit status 0; long work stops
// within one turn of its loop. So does every fault signal that another
// process sends; one that the program raises itself keeps its default.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "app/wired_program.h"
#include "golden_files.h"
#include "memory_host.h"
#include "memory_storage.h"
#include "platform/linux/signal_flags.h"
#include "screen_text.h"

namespace cassette::testing {
namespace {

enum class Moment { key_wait, sleep, tone, printer_byte, record_read };

enum class Sender { the_program, another_process };

// Another process sends the signal with kill; it has come once that process is waited for.
void send_from_another_process(int signal) {
  const pid_t program = ::getpid();
  const pid_t sender = ::fork();
  if (sender == 0) {
    ::kill(program, signal);
    ::_exit(0);
  }
  ::waitpid(sender, nullptr, 0);
}

// Sends the signal once, at the nth time the moment comes.
struct Trigger {
  Moment moment;
  int nth;
  int signal;
  Sender sender;
  int seen = 0;
  void at(Moment now) {
    if (now == moment && ++seen == nth) {
      if (sender == Sender::the_program) {
        ::raise(signal);
      } else {
        send_from_another_process(signal);
      }
    }
  }
};

// The host's parts with the trigger on each moment; end requests come from
// the real signal flags.
class SignalledKeyboard : public Keyboard, public EndRequests {
 public:
  SignalledKeyboard(ScriptedKeyboard& keys, SignalFlags& flags, Trigger& trigger)
      : keys_(keys), flags_(flags), trigger_(trigger) {}
  std::optional<Key> read_key() override { return keys_.read_key(); }
  bool take_break() override { return keys_.take_break(); }
  bool end_requested() override { return flags_.end_requested() || keys_.end_requested(); }
  void wait(std::optional<TimePoint> deadline) override {
    if (keys_.script_done()) {
      trigger_.at(Moment::key_wait);
    }
    if (!end_requested()) {
      keys_.wait(deadline);
    }
  }

 private:
  ScriptedKeyboard& keys_;
  SignalFlags& flags_;
  Trigger& trigger_;
};

class SignalledClock : public Clock {
 public:
  SignalledClock(FakeClock& clock, Trigger& trigger) : clock_(clock), trigger_(trigger) {}
  TimePoint now() override { return clock_.now(); }
  void sleep_until(TimePoint deadline) override {
    trigger_.at(Moment::sleep);
    clock_.sleep_until(deadline);
  }

 private:
  FakeClock& clock_;
  Trigger& trigger_;
};

class SignalledSpeaker : public Speaker {
 public:
  SignalledSpeaker(RecordingSpeaker& speaker, Trigger& trigger)
      : speaker_(speaker), trigger_(trigger) {}
  void start_tone(int hertz, Duration length) override {
    speaker_.start_tone(hertz, length);
    trigger_.at(Moment::tone);
  }
  void silence() override { speaker_.silence(); }

 private:
  RecordingSpeaker& speaker_;
  Trigger& trigger_;
};

class SignalledDrives : public Drives {
 public:
  SignalledDrives(MemoryDrives& drives, Trigger& trigger) : drives_(drives), trigger_(trigger) {}
  DriveStatus remove(const FileIdentity& file) override { return drives_.remove(file); }
  OpenResult create(const FileIdentity& file) override { return drives_.create(file); }
  OpenResult open(const FileIdentity& file) override { return drives_.open(file); }
  ReadResult read_record(FileHandle handle, std::uint32_t number, Record& record) override {
    ++reads;
    trigger_.at(Moment::record_read);
    return drives_.read_record(handle, number, record);
  }
  DriveStatus write_record(FileHandle handle, std::uint32_t number, const Record& record) override {
    return drives_.write_record(handle, number, record);
  }
  DriveStatus close(FileHandle handle) override { return drives_.close(handle); }
  int reads = 0;

 private:
  MemoryDrives& drives_;
  Trigger& trigger_;
};

struct WaitKind {
  const char* name;
  std::string keys;
  std::optional<std::uint8_t> then_extended;
  Moment moment;
  int nth;
};

constexpr std::uint8_t f1 = 59;

const WaitKind wait_kinds[] = {
    // The label file exists once the name is typed: it must keep that line.
    {"key", "B 1MIX\rNAME\r", {}, Moment::key_wait, 1},
    // "TITLE TOO LONG" and its pause.
    {"pause", "B 1MIX\r" + std::string(40, 'N') + "\r", {}, Moment::sleep, 1},
    // F1's two tones: the second waits for the first.
    {"tone", "B 1", f1, Moment::tone, 1},
    {"printer stall", "B 21000\rMIX\r", {}, Moment::printer_byte, 5000},
    {"copy loop", "B 21000\rMIX\r", {}, Moment::printer_byte, 5000},
    {"file read", "B 21\rHUGE\r", {}, Moment::record_read, 100},
};

// The run in a process of its own, since the end flag, once set, stays for
// the process; the checks' failures are its output and exit status.
void run_and_check(const WaitKind& kind, int signal, Sender sender = Sender::the_program) {
  SignalFlags flags;
  Trigger trigger{kind.moment, kind.nth, signal, sender};
  ConsoleHost host;
  SignalledKeyboard keyboard(host.keyboard, flags, trigger);
  SignalledClock clock(host.clock, trigger);
  SignalledSpeaker speaker(host.speaker, trigger);
  MemoryDrives memory_drives;
  SignalledDrives drives(memory_drives, trigger);
  MemoryPrinterPorts printers;
  WiredProgram program({host.display, keyboard, speaker, clock, keyboard, drives, printers});

  host.keyboard.type(kind.keys);
  if (kind.then_extended) {
    host.keyboard.extended(*kind.then_extended);
  }
  memory_drives.put_file("MIX.lbl", golden_file("mixtape.lbl"));
  memory_drives.put_file("HUGE.lbl", std::string(1 << 20, '\0'));
  printers.on_send = [&](int, int) { trigger.at(Moment::printer_byte); };
  if (std::string(kind.name) == "printer stall") {
    // The stall that the signal cuts short ends with the time-out flag.
    printers.fail_at(1, kind.nth - 1, PrinterStatus{.time_out = true});
  }

  const int status = program.run();
  const std::string screen = screen_text(program.console.screen());
  std::string failures;
  const auto check = [&](bool holds, const char* what) {
    if (!holds) {
      failures += std::string(what) + "; ";
    }
  };
  check(status == 0, "exit status 0");
  check(screen.find("*Break*") != std::string::npos, "*Break* on the screen");
  check(screen.find(" at address ") == std::string::npos, "no report");
  check(memory_drives.open_handle_count() == 0, "every file closed");
  if (kind.moment == Moment::key_wait) {
    check(memory_drives.file_bytes("MIX.lbl") == label_file({"NAME"}), "the name line kept");
  }
  if (kind.moment == Moment::printer_byte) {
    // The copy being printed is finished, and no other begun: a copy of
    // this label is some 300 bytes.
    check(printers.received(1).size() < static_cast<std::size_t>(kind.nth) + 600,
          "the copies stop");
  }
  if (kind.moment == Moment::record_read) {
    check(drives.reads == kind.nth, "the reading stops at the next record");
  }
  if (!failures.empty()) {
    std::fprintf(stderr, "%s\n%s", failures.c_str(), screen.c_str());
  }
  std::_Exit(failures.empty() ? 0 : 1);
}

// The real-time signals have no abbreviation of their own.
std::string signal_name(int signal) {
  const char* name = sigabbrev_np(signal);
  return name != nullptr ? name : "RTMIN+" + std::to_string(signal - SIGRTMIN);
}

TEST(EndRequest, EverySignalAtEveryWaitEndsTheRunAsABreak) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const WaitKind& kind : wait_kinds) {
    for (const int signal : SignalFlags::end_signals()) {
      SCOPED_TRACE(std::string(kind.name) + ", " + signal_name(signal));
      EXPECT_EXIT(run_and_check(kind, signal), ::testing::ExitedWithCode(0), "");
    }
  }
}

TEST(EndRequest, EveryFaultSignalSentByAnotherProcessEndsTheRunAsABreak) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const WaitKind& kind : wait_kinds) {
    for (const int signal : SignalFlags::fault_signals()) {
      SCOPED_TRACE(std::string(kind.name) + ", " + signal_name(signal));
      EXPECT_EXIT(run_and_check(kind, signal, Sender::another_process),
                  ::testing::ExitedWithCode(0), "");
    }
  }
}

// Killed by the signal, as its default does; in a build with AddressSanitizer, whose report
// takes the faults it watches, the report's exit status will do.
bool ended_by_the_signal(int status, int signal) {
#ifdef __SANITIZE_ADDRESS__
  if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
    return true;
  }
#endif
  return WIFSIGNALED(status) && WTERMSIG(status) == signal;
}

TEST(EndRequest, AFaultSignalOfTheProgramsOwnKeepsItsDefault) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The faults leave no core behind.
  const rlimit no_core{0, 0};
  ::setrlimit(RLIMIT_CORE, &no_core);
  for (const int signal : SignalFlags::fault_signals()) {
    SCOPED_TRACE(signal_name(signal));
    EXPECT_EXIT(
        run_and_check(wait_kinds[0], signal, Sender::the_program),
        [signal](int status) { return ended_by_the_signal(status, signal); }, "");
  }
}

}  // namespace
}  // namespace cassette::testing
