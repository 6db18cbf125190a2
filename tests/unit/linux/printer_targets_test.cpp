// The printer ports of the host: capture files, spoolers and their jobs,
// devices and absent ports, and how their waits end.

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <thread>

#include "platform/linux/block_printers.h"
#include "platform/linux/device_printer.h"
#include "platform/linux/linux_printer_ports.h"
#include "refused_system_calls.h"
#include "temp_directory.h"

namespace cassette::testing {
namespace {

using Settings = LinuxPrinterPorts::PortSettings;

// Sends the bytes to the target, stopping at the first flags that are not
// clear, and flushes; the flags of the first fault, or clear ones.
PrinterStatus send_all(PrinterTarget& target, const std::string& bytes) {
  for (const char c : bytes) {
    const PrinterStatus flags = target.send(static_cast<std::uint8_t>(c));
    if (flags != PrinterStatus{}) {
      return flags;
    }
  }
  // A target may hold bytes back, so a fault can show here although each send reported clear
  // flags.
  return target.flush();
}

// The same through the port numbers, which count from 1. A fault on the way returns before the
// flush.
PrinterStatus send_all(PrinterPorts& ports, int port, const std::string& bytes) {
  for (const char c : bytes) {
    const PrinterStatus flags = ports.send(port, static_cast<std::uint8_t>(c));
    if (flags != PrinterStatus{}) {
      return flags;
    }
  }
  return ports.flush(port);
}

// Counts how often the calling thread has given up the processor to wait. One long sleep adds
// about one, while a polling loop adds one for each look, so the difference across a call tells
// the two apart.
long voluntary_switches() {
  rusage usage{};
  ::getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_nvcsw;
}

// The bytes run 0, 7, 14 and so on; index 37 gives 259 % 256 = 3. As 7 and 256 share no factor,
// all 256 values come up before the pattern repeats, so NUL, control and high bytes are all sent,
// and a lost or swapped block shows in a comparison.
std::string many_bytes(std::size_t count) {
  std::string bytes(count, '\0');
  for (std::size_t i = 0; i < count; ++i) {
    bytes[i] = static_cast<char>(i * 7 % 256);
  }
  return bytes;
}

class PrinterTargetsTest : public ::testing::Test {
 protected:
  // A member of the fixture, so it outlives the printers and ports that a test body builds on it.
  SignalFlags signals;
  TempDirectory temp;
};

TEST_F(PrinterTargetsTest, ACaptureFileIsCreatedAndAppendedTo) {
  const std::string capture = temp.file("printer.prn");
  const std::string bytes = many_bytes(20000);
  {
    LinuxPrinterPorts ports(signals, Settings{capture});
    ASSERT_TRUE(ports.present(1));
    ports.initialise(1);
    // Initialising the port leaves the disk alone; the file appears with the bytes.
    EXPECT_FALSE(std::filesystem::exists(capture));
    EXPECT_EQ(send_all(ports, 1, "first\r\n"), PrinterStatus{});
  }
  {
    LinuxPrinterPorts ports(signals, Settings{capture});
    ports.initialise(1);
    EXPECT_EQ(send_all(ports, 1, bytes), PrinterStatus{});
    // Read while `ports` still exists, so the flush itself must have written everything, without
    // help from a destructor.
    EXPECT_EQ(read_file(capture), "first\r\n" + bytes);
  }
}

// Runs of bytes of every length, and bytes one by one, make the same file;
// a plain file always has room, so nothing asks it what it holds.
TEST(CaptureFile, TakesRunsAsByteAfterByteAndNeverAsksWhatIsQueued) {
  EXPECT_EXIT(
      {
        const TempDirectory temp;
        SignalFlags signals;
        const std::string bytes = many_bytes(1 << 20);
        CaptureFilePrinter printer(signals, temp.file("lpt1.prn"));
        const bool forbidden = forbid_system_calls({SYS_ioctl});
        std::span<const std::uint8_t> rest(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                           bytes.size());
        bool sent = true;
        for (std::size_t run = 0; !rest.empty(); run = (run * 5 + 3) % 100'003) {
          const std::size_t length = std::min(run, rest.size());
          sent = sent &&
                 (length == 0 ? printer.send(rest.front()) == PrinterStatus{}
                              : printer.send_bytes(rest.first(length)) == SentBytes{length, {}});
          rest = rest.subspan(std::max<std::size_t>(length, 1));
        }
        sent = sent && printer.flush() == PrinterStatus{};
        std::_Exit(forbidden && sent && read_file(temp.file("lpt1.prn")) == bytes ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(PrinterTargetsTest, ACaptureFileThatCannotBeWrittenIsADeviceFault) {
  // The capture path is a directory, which cannot be opened for writing. Initialising reports
  // nothing, so the fault comes with the first byte.
  LinuxPrinterPorts ports(signals, Settings{temp.path().string()});
  ports.initialise(1);
  EXPECT_EQ(ports.send(1, 'A'), PrinterStatus{.error = true});
}

TEST_F(PrinterTargetsTest, ASpoolerReceivesTheBytesOnItsInput) {
  const std::string spooled = temp.file("spooled");
  // More than the 65536 bytes a pipe holds by default, so the sending has to wait for the reader
  // on the way.
  const std::string bytes = many_bytes(100000);
  // The leading "|" makes the setting a shell command instead of a file name.
  LinuxPrinterPorts ports(signals, Settings{"|cat > '" + spooled + "'"});
  ports.initialise(1);
  EXPECT_EQ(send_all(ports, 1, bytes), PrinterStatus{});
  // The end of the job is the end of the command.
  EXPECT_EQ(ports.end_job(1), PrinterStatus{});
  // Only after end_job is the file sure to be complete: a flush hands the bytes to the pipe, and
  // cat may still be copying them.
  EXPECT_EQ(read_file(spooled), bytes);
}

// Each job starts the command anew, at the job's first byte.
TEST_F(PrinterTargetsTest, ASpoolerIsStartedForEachJob) {
  const std::string starts = temp.file("starts");
  const std::string spooled = temp.file("spooled");
  // Each start of the command adds one empty line to `starts`, which makes the starts countable;
  // ">>" keeps what earlier jobs wrote.
  LinuxPrinterPorts ports(signals, Settings{"|echo >> '" + starts + "'; cat >> '" + spooled + "'"});
  ports.initialise(1);
  EXPECT_FALSE(std::filesystem::exists(starts));
  for (const std::string job : {"first\f", "second\f"}) {
    EXPECT_EQ(send_all(ports, 1, job), PrinterStatus{});
    EXPECT_EQ(ports.end_job(1), PrinterStatus{});
  }
  EXPECT_EQ(read_file(starts), "\n\n");
  EXPECT_EQ(read_file(spooled), "first\fsecond\f");
}

// One way for a command to fail. The label becomes part of the test's name, so it must be unique
// and made of letters and digits; the command is given without its leading "|".
struct FailedJob {
  const char* label;
  const char* command;
};

class FailedJobTest : public PrinterTargetsTest, public ::testing::WithParamInterface<FailedJob> {};

// The job fails at the flush that finds the command gone, or at its end.
TEST_P(FailedJobTest, IsADeviceFault) {
  LinuxPrinterPorts ports(signals, Settings{std::string("|") + GetParam().command});
  ports.initialise(1);
  // The second round shows that a failed job does not keep the next one from being started, and
  // that it fails on its own account.
  for (int job = 0; job < 2; ++job) {
    const PrinterStatus sent = send_all(ports, 1, "label\f");
    const PrinterStatus ended = ports.end_job(1);
    // Which of the two reports the fault depends on whether the command is gone before the bytes
    // are written, so either will do, but never as a time-out.
    EXPECT_TRUE(sent.error || ended.error);
    EXPECT_FALSE(sent.time_out || ended.time_out);
  }
}

TEST_F(PrinterTargetsTest, ACommandThatHasFailedFailsAtTheNextFlush) {
  SpoolerPrinter printer(signals, "exit 3");
  // The byte is accepted with clear flags whatever becomes of the command.
  ASSERT_EQ(printer.send('A'), PrinterStatus{});
  // Nothing tells when the shell has exited, so the flush is repeated until it reports the fault;
  // the deadline keeps a fault that never comes from hanging the test.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  PrinterStatus flushed;
  while (flushed == PrinterStatus{} && std::chrono::steady_clock::now() < give_up) {
    flushed = printer.flush();
  }
  EXPECT_EQ(flushed, PrinterStatus{.error = true});
  // The fault that the flush has reported still counts when the job ends.
  EXPECT_EQ(printer.end_job(), PrinterStatus{.error = true});
}

// "$$" is the shell itself, so the signal ends the command and not a child of it. "true" and
// "head" exit with 0: there the failure lies in the bytes left unread, for head all but 2 of the 6
// in the job.
INSTANTIATE_TEST_SUITE_P(
    Commands, FailedJobTest,
    ::testing::Values(FailedJob{"ExitsWithOneAfterReadingAll", "cat > /dev/null; exit 1"},
                      FailedJob{"DiesByASignal", "cat > /dev/null; kill -KILL $$"},
                      FailedJob{"IsMissing", "no-such-command"}, FailedJob{"ReadsNothing", "true"},
                      FailedJob{"StopsReadingMidJob", "head -c 2 > /dev/null"}),
    [](const auto& info) { return info.param.label; });

// Collected, never on the terminal, and given back line by line after the
// port's name.
TEST_F(PrinterTargetsTest, ASpoolersMessagesAreKeptForTheUser) {
  // Port 1 is left unset so that the messages must carry the name LPT2. One message goes to
  // standard output and the others to standard error; both are collected.
  LinuxPrinterPorts ports(signals, Settings{std::nullopt,
                                            "|echo request one; cat > /dev/null; "
                                            "printf 'done\\nno line end' >&2"});
  ports.initialise(2);
  EXPECT_EQ(send_all(ports, 2, "label"), PrinterStatus{});
  EXPECT_EQ(ports.end_job(2), PrinterStatus{});
  LinuxPrinterPorts missing(signals, Settings{"|no-such-command"});
  // The flags are of no interest here, only the message that the shell leaves behind.
  send_all(missing, 1, "label");
  missing.end_job(1);
  // Bytes from a network printer, say: none of them reaches the terminal raw.
  LinuxPrinterPorts hostile(signals, Settings{"|cat > /dev/null; "
                                              "printf 'A\\033]0;PWNED\\a\\033[2J\\rB\\0C\\nD'"});
  send_all(hostile, 1, "label");
  hostile.end_job(1);
  // The last message had no line end of its own and is given one.
  EXPECT_EQ(ports.spooler_messages(), "LPT2: request one\nLPT2: done\nLPT2: no line end\n");
  // Control bytes come back in caret notation, the byte plus 0x40: ESC, 0x1B, becomes "^[" as 0x5B
  // is "[", BEL becomes "^G", CR "^M" and NUL "^@". Only the line feed keeps its meaning, and the
  // line after it gets the port's name again.
  EXPECT_EQ(hostile.spooler_messages(), "LPT1: A^[]0;PWNED^G^[[2J^MB^@C\nLPT1: D\n");
  // Some shells put a line number before the command's name, as in "sh: 1: ", and others do not;
  // the pattern takes both.
  EXPECT_THAT(missing.spooler_messages(),
              ::testing::MatchesRegex("LPT1: sh: [0-9: ]*no-such-command: not found\n"));
}

// The wait for the command's exit sleeps until it comes: no polling.
TEST_F(PrinterTargetsTest, TheExitOfASpoolerIsAwaitedWithoutWakingUp) {
  LinuxPrinterPorts ports(signals, Settings{"|cat > /dev/null; sleep 1"});
  EXPECT_EQ(send_all(ports, 1, "label"), PrinterStatus{});
  const long switches_before = voluntary_switches();
  EXPECT_EQ(ports.end_job(1), PrinterStatus{});
  // A look every 10 ms would make about 100 switches in the second that the command sleeps; the
  // bound leaves room for a few wake-ups that have a reason.
  EXPECT_LT(voluntary_switches() - switches_before, 10);
}

// A reader that is slow but never stops: `job` is the number of bytes sent to it, and `stall_time`
// how long the printer waits without progress before it gives up.
struct SlowReader {
  const char* label;
  std::size_t job;
  const char* command;
  std::chrono::milliseconds stall_time;
};

class SlowReaderTest : public PrinterTargetsTest,
                       public ::testing::WithParamInterface<SlowReader> {};

// Room in a full pipe comes only once a whole page of it has been read, and
// what is left in the pipe when the job's input is closed is read after it:
// a reader that takes less than that within the stall time is still reading.
TEST_P(SlowReaderTest, IsNeverTimedOut) {
  SpoolerPrinter printer(signals, GetParam().command, GetParam().stall_time);
  const std::string bytes = many_bytes(GetParam().job);
  // No flush follows the loop, so end_job also has to deliver whatever is still held back.
  for (const char c : bytes) {
    ASSERT_EQ(printer.send(static_cast<std::uint8_t>(c)), PrinterStatus{});
  }
  EXPECT_EQ(printer.end_job(), PrinterStatus{});
}

// The first job is 73728 bytes against a pipe of 65536. At 200 bytes every 0.1 s, a page of 4096
// takes 21 reads, about 2 s and so twice the stall time. The second job fits into the pipe whole,
// but at 100 bytes a read its 3000 bytes take 30 reads, about 3 s. os.read is unbuffered, so no
// more is taken than asked for.
INSTANTIATE_TEST_SUITE_P(Readers, SlowReaderTest,
                         ::testing::Values(SlowReader{"WhileThePipeIsFull", (64 + 8) * 1024,
                                                      "python3 -c 'import os, time\n"
                                                      "for _ in range(30):\n"
                                                      "    os.read(0, 200); time.sleep(0.1)\n"
                                                      "os.system(\"cat > /dev/null\")'",
                                                      std::chrono::milliseconds(1000)},
                                           SlowReader{"AfterTheLastByte", 3000,
                                                      "python3 -c 'import os, time\n"
                                                      "while os.read(0, 100): time.sleep(0.1)'",
                                                      std::chrono::milliseconds(1000)}),
                         [](const auto& info) { return info.param.label; });

// Waiting for room in a full pipe sleeps until the reader makes it: no
// looks in between.
TEST_F(PrinterTargetsTest, AFullSpoolerPipeIsAwaitedWithoutWakingUp) {
  SpoolerPrinter printer(signals, "sleep 3; exec cat > /dev/null");
  // Sent and flushed ahead of the count, so that starting the command does not add to the switches
  // measured below.
  ASSERT_EQ(send_all(printer, "first block"), PrinterStatus{});
  // A pipe's worth, then a block more than it holds.
  const std::string bytes = many_bytes((64 + 8) * 1024);
  const long switches_before = voluntary_switches();
  EXPECT_EQ(send_all(printer, bytes), PrinterStatus{});
  // One sleep until the reader wakes after its 3 seconds is what the wait needs; looking at
  // intervals would soon pass the bound.
  EXPECT_LT(voluntary_switches() - switches_before, 3);
  EXPECT_EQ(printer.end_job(), PrinterStatus{});
}

// The command's standard output and error block as they would anywhere: one
// that writes faster than its messages are taken is not failed for it.
TEST_F(PrinterTargetsTest, AChattySpoolerIsSlowedDownNotFailed) {
  // A million bytes are far more than a pipe holds, so the command cannot exit until its output is
  // taken. end_job must therefore read messages while it waits for the exit, or each would wait
  // for the other.
  SpoolerPrinter printer(signals, "cat > /dev/null; head -c 1000000 /dev/zero | tr '\\0' x >&2");
  EXPECT_EQ(send_all(printer, "label"), PrinterStatus{});
  EXPECT_EQ(printer.end_job(), PrinterStatus{});
  // Only part of the output is kept, and a line of its own says so.
  EXPECT_THAT(std::string(printer.messages()),
              ::testing::EndsWith("x\n(the rest of this output was not kept)\n"));
}

TEST_F(PrinterTargetsTest, ASpoolerThatReadsNothingTimesOut) {
  // exec puts sleep in the place of the shell, so the process that the printer started is the one
  // that sleeps.
  SpoolerPrinter printer(signals, "exec sleep 3", std::chrono::milliseconds(500));
  // The first 65536 bytes or so fit into the pipe; after that no room appears for 500 ms, and the
  // job is given up.
  EXPECT_EQ(send_all(printer, many_bytes(100000)), PrinterStatus{.time_out = true});
  // The time-out has been reported already, so the end of the job is a plain fault and not a
  // second time-out.
  EXPECT_EQ(printer.end_job(), PrinterStatus{.error = true});
}

TEST_F(PrinterTargetsTest, ASpoolerThatDoesNotEndTimesOut) {
  // The input is read to its end, so the flush succeeds; what runs into the 500 ms is the wait for
  // the exit.
  SpoolerPrinter printer(signals, "cat > /dev/null; exec sleep 3", std::chrono::milliseconds(500));
  EXPECT_EQ(send_all(printer, "label"), PrinterStatus{});
  EXPECT_EQ(printer.end_job(), PrinterStatus{.time_out = true});
}

// A command that would outlast its job by far, and the point at which the printer has to end it:
// at end_job, or when the printer is destroyed.
struct Unending {
  const char* label;
  const char* command;
  // Whether the run ends before the job does.
  bool at_the_end_of_the_run;
};

class UnendingSpoolerTest : public PrinterTargetsTest,
                            public ::testing::WithParamInterface<Unending> {};

// Ended, also one that does not take SIGTERM, and reaped: nothing of it is
// left running once its job is over.
TEST_P(UnendingSpoolerTest, IsEndedAndReaped) {
  const std::string pid_file = temp.file("pid");
  {
    // The shell writes down its own process number first. An exec after that keeps the number, so
    // the file names the right process in each case.
    SpoolerPrinter printer(signals, "echo $$ > '" + pid_file + "'; " + GetParam().command,
                           std::chrono::milliseconds(500));
    EXPECT_EQ(send_all(printer, "label"), PrinterStatus{});
    if (!GetParam().at_the_end_of_the_run) {
      EXPECT_EQ(printer.end_job(), PrinterStatus{.time_out = true});
    }
    // Without end_job the printer's destructor ends the command, perhaps before it has written its
    // number. The line end shows that the number is there in full.
    while (read_file(pid_file).find('\n') == std::string::npos) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  const pid_t pid = std::stoi(read_file(pid_file));
  // Signal 0 only asks whether the process exists. One that has ended but was not waited for still
  // counts as existing, so ESRCH proves that it was reaped as well as ended.
  EXPECT_EQ(::kill(pid, 0), -1);
  EXPECT_EQ(errno, ESRCH);
}

// The trap makes the shell ignore SIGTERM, so only SIGKILL ends it; it loops instead of using
// exec, to stay the process that was started. The last command never reads, but the few bytes of
// the job fit into the pipe and the flush succeeds.
INSTANTIATE_TEST_SUITE_P(
    Commands, UnendingSpoolerTest,
    ::testing::Values(Unending{"AfterItsTimeOut", "cat > /dev/null; exec sleep 60", false},
                      Unending{"DeafToSigtermAfterItsTimeOut",
                               "trap '' TERM; cat > /dev/null; while :; do sleep 0.1; done", false},
                      Unending{"AtTheEndOfTheRun", "exec sleep 60", true}),
    [](const auto& info) { return info.param.label; });

// An end request, here from the target's own reader, wakes each wait at once;
// in a child process of its own, since the request stays for the whole run.
void expect_woken_by_an_end_request(const std::function<bool(SignalFlags&)>& wait) {
  // The commands sleep for 20 seconds, so a wait that the request does not wake misses the bound
  // of 5. Failed expectations in the child would not reach the parent, hence the result travels as
  // the exit code.
  EXPECT_EXIT(
      {
        SignalFlags signals;
        const auto start = std::chrono::steady_clock::now();
        const bool as_expected = wait(signals);
        const bool at_once = std::chrono::steady_clock::now() - start < std::chrono::seconds(5);
        std::_Exit(as_expected && at_once ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(PrinterWaits, EndOnAnEndRequest) {
  expect_woken_by_an_end_request([](SignalFlags& signals) {
    SpoolerPrinter printer(signals, "kill -TERM $PPID; exec sleep 20");
    return send_all(printer, many_bytes(100000)).time_out;
  });
  expect_woken_by_an_end_request([](SignalFlags& signals) {
    // The host tells what became of the job; what that means is for the program to say.
    LinuxPrinterPorts ports(signals, Settings{"|cat > /dev/null; kill -TERM $PPID; exec sleep 20"});
    return send_all(ports, 1, "label") == PrinterStatus{} &&
           ports.end_job(1) == PrinterStatus{.time_out = true};
  });
  expect_woken_by_an_end_request([](SignalFlags& signals) {
    const TempDirectory temp;
    const std::string fifo = temp.file("fifo");
    ::mkfifo(fifo.c_str(), 0600);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    CaptureFilePrinter printer(signals, fifo);
    const int killer = std::system("(sleep 0.2; kill -TERM $PPID) &");
    const bool timed_out = send_all(printer, many_bytes(100000)).time_out;
    ::close(reader);
    return killer == 0 && timed_out;
  });
  expect_woken_by_an_end_request([](SignalFlags& signals) {
    LinuxParallelPortCalls calls(signals);
    std::raise(SIGTERM);
    return !calls.wait_while_busy();
  });
}

// Where pidfd_open is refused, the command's exit is awaited all the same:
// jobs print, fail and time out as they do with it.
TEST(SpoolerWithoutPidfds, PrintsFailsAndTimesOut) {
  // Run in a child because the refusal lasts as long as the process. The direct call to pidfd_open
  // first proves that it is refused, with the ENOSYS of a kernel that lacks it; otherwise the test
  // could pass without taking the other path.
  EXPECT_EXIT(
      {
        const TempDirectory temp;
        SignalFlags signals;
        const bool refused = refuse_system_calls({SYS_pidfd_open}) &&
                             ::syscall(SYS_pidfd_open, ::getpid(), 0) == -1 && errno == ENOSYS;
        const std::string spooled = temp.file("spooled");
        const std::string bytes = many_bytes(100000);
        SpoolerPrinter printing(signals, "cat > '" + spooled + "'");
        const bool printed = send_all(printing, bytes) == PrinterStatus{} &&
                             printing.end_job() == PrinterStatus{} && read_file(spooled) == bytes;
        SpoolerPrinter failing(signals, "cat > /dev/null; exit 1");
        const bool failed = send_all(failing, "label") == PrinterStatus{} &&
                            failing.end_job() == PrinterStatus{.error = true};
        SpoolerPrinter unending(signals, "cat > /dev/null; exec sleep 60",
                                std::chrono::milliseconds(300));
        const bool timed_out = send_all(unending, "label") == PrinterStatus{} &&
                               unending.end_job() == PrinterStatus{.time_out = true};
        std::_Exit(refused && printed && failed && timed_out ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// More than a pipe holds, so that the writes meet the closed input.
TEST_F(PrinterTargetsTest, ASpoolerThatEndsIsADeviceFault) {
  // 1 << 20 bytes are 16 times what a pipe holds. Writing to a pipe without a reader also raises
  // SIGPIPE, which would end the process by default; here it has to come out as a fault of the
  // port.
  LinuxPrinterPorts ports(signals, Settings{"|exit 0"});
  ports.initialise(1);
  EXPECT_EQ(send_all(ports, 1, many_bytes(1 << 20)), PrinterStatus{.error = true});
}

TEST_F(PrinterTargetsTest, AnEmptySettingIsNoPort) {
  LinuxPrinterPorts ports(signals, Settings{"", "", ""});
  EXPECT_FALSE(ports.present(1));
  EXPECT_FALSE(ports.present(2));
  EXPECT_FALSE(ports.present(3));
}

TEST_F(PrinterTargetsTest, UnsetPortOneWithoutADeviceCapturesInTheWorkingDirectory) {
  // With a real printer port present, an unset port may use it instead of a file, so there would
  // be nothing to check.
  for (const char* device : {"/dev/lp0", "/dev/lp1", "/dev/lp2"}) {
    if (std::filesystem::exists(device)) {
      GTEST_SKIP() << "this machine has " << device;
    }
  }
  const WorkingDirectory inside(temp.path());
  LinuxPrinterPorts ports(signals, Settings{});
  EXPECT_TRUE(ports.present(1));
  // Only port 1 falls back to a capture file; ports 2 and 3 need a device or a setting.
  EXPECT_FALSE(ports.present(2));
  EXPECT_FALSE(ports.present(3));
  ports.initialise(1);
  EXPECT_EQ(send_all(ports, 1, "AB"), PrinterStatus{});
  EXPECT_EQ(read_file(temp.file("lpt1.prn")), "AB");
}

// A character device without a printer's status takes the bytes and
// reports no flags.
TEST_F(PrinterTargetsTest, APlainCharacterDeviceIsAPortWithoutFlags) {
  // /dev/null accepts every write but does not know the request for a printer's status. That
  // refusal must not be taken for a fault.
  LinuxPrinterPorts ports(signals, Settings{std::nullopt, "/dev/null"});
  ASSERT_TRUE(ports.present(2));
  ports.initialise(2);
  EXPECT_EQ(send_all(ports, 2, "ABC\r\n"), PrinterStatus{});
}

// Stands in for a parallel port's device: records the calls and answers
// from a script.
class ScriptedPortCalls : public ParallelPortCalls {
 public:
  // Results are as the real calls give them: a descriptor, or a negative error number. Once the
  // script is used up, each open succeeds with 3.
  int open_port(const std::string& path) override {
    log += "open " + path + ";";
    return open_results.empty() ? 3 : pop(open_results);
  }
  int reset(int) override {
    log += "reset;";
    return 0;
  }
  // 1 is the count of bytes written, and stands for success when nothing is scripted; -EAGAIN
  // means that the printer is busy.
  int write_byte(int, std::uint8_t byte) override {
    log += "write " + std::string(1, static_cast<char>(byte)) + ";";
    return write_results.empty() ? 1 : pop(write_results);
  }
  int read_status(int) override {
    log += "status;";
    return status;
  }
  // False tells the printer to stop trying. The count goes up first, so end_request_at = 3 cuts
  // short the third wait, and -1 is never reached.
  bool wait_while_busy() override {
    ++busy_waits;
    return busy_waits != end_request_at;
  }
  void close_port(int) override { log += "close;"; }

  std::string log;
  std::deque<int> open_results;
  std::deque<int> write_results;
  int status = 0xD8;  // not busy, acknowledged, selected, no error
  int busy_waits = 0;
  // The busy wait that an end request cuts short, if any.
  int end_request_at = -1;

 private:
  // The queue must not be empty; the callers check that first.
  static int pop(std::deque<int>& results) {
    const int result = results.front();
    results.pop_front();
    return result;
  }
};

TEST(DevicePrinter, IsResetAtStartAndAskedForItsStatusAfterEachByte) {
  ScriptedPortCalls calls;
  {
    // The inner scope destroys the printer before the log is compared, which is where the final
    // "close" comes from.
    DevicePrinter printer(calls, "/dev/lp0");
    printer.initialise();
    EXPECT_EQ(printer.send('A'), PrinterStatus{});
    EXPECT_EQ(printer.send('B'), PrinterStatus{});
  }
  EXPECT_EQ(calls.log, "open /dev/lp0;reset;write A;status;write B;status;close;");
}

TEST(DevicePrinter, ACharacterDeviceSettingIsDrivenThroughTheCalls) {
  auto owned = std::make_unique<ScriptedPortCalls>();
  // Taken before the pointer is moved away. The object itself stays where it is, so the reference
  // holds as long as `ports` does.
  ScriptedPortCalls& calls = *owned;
  SignalFlags signals;
  LinuxPrinterPorts ports(signals, Settings{"/dev/null"}, std::move(owned));
  ports.initialise(1);
  ports.send(1, 'x');
  // No "close" yet, as `ports` is still alive.
  EXPECT_EQ(calls.log, "open /dev/null;reset;write x;status;");
}

// `writes` scripts the results of successive writes, and none means that each succeeds. `status`
// is the printer's status byte or, if negative, the error of asking for it.
struct DeviceCase {
  const char* label;
  std::deque<int> writes;
  int status;
  PrinterStatus flags;
};

class DeviceFlagsTest : public ::testing::TestWithParam<DeviceCase> {};

TEST_P(DeviceFlagsTest, ComeFromTheWriteAndTheStatus) {
  ScriptedPortCalls calls;
  calls.write_results = GetParam().writes;
  calls.status = GetParam().status;
  DevicePrinter printer(calls, "/dev/lp0");
  printer.initialise();
  EXPECT_EQ(printer.send('A'), GetParam().flags);
}

// 0x20 is paper out, 0x10 selected, and 0x08 is set while there is no error. So 0xF8 is a ready
// printer plus paper out, 0x30 has paper out with the error line active, and 0xD0 is 0xD8 without
// 0x08: an error although the byte was written. A failed write is an error even when no status can
// be had, and two busy answers before a success leave no flags.
INSTANTIATE_TEST_SUITE_P(
    Statuses, DeviceFlagsTest,
    ::testing::Values(DeviceCase{"Ready", {}, 0xD8, {}},
                      DeviceCase{"PaperOutWithoutError", {}, 0xF8, {.paper_out = true}},
                      DeviceCase{
                          "PaperOutAndError", {-ENOSPC}, 0x30, {.paper_out = true, .error = true}},
                      DeviceCase{"OffLine", {-EIO}, 0x80, {.error = true}},
                      DeviceCase{"ErrorLineAfterTheByte", {}, 0xD0, {.error = true}},
                      DeviceCase{"WriteFailsWithoutStatus", {-EIO}, -ENOTTY, {.error = true}},
                      DeviceCase{"StatusCannotBeRead", {}, -EIO, {.error = true}},
                      DeviceCase{"BusyForAWhile", {-EAGAIN, -EAGAIN, 1}, 0xD8, {}}),
    [](const auto& info) { return info.param.label; });

TEST(DevicePrinter, ABusyPrinterTimesOutAfterItsTries) {
  ScriptedPortCalls calls;
  calls.write_results.assign(DevicePrinter::busy_tries, -EAGAIN);
  // One try more than allowed would succeed, so a loop that runs too long shows as clear flags.
  calls.write_results.push_back(1);
  DevicePrinter printer(calls, "/dev/lp0");
  printer.initialise();
  EXPECT_EQ(printer.send('A'), PrinterStatus{.time_out = true});
  // No wait follows the last try, so there is one wait less than there are tries.
  EXPECT_EQ(calls.busy_waits, DevicePrinter::busy_tries - 1);
}

TEST(DevicePrinter, AnEndRequestStopsTheTriesAtOnce) {
  ScriptedPortCalls calls;
  calls.write_results.assign(DevicePrinter::busy_tries, -EAGAIN);
  calls.end_request_at = 3;
  DevicePrinter printer(calls, "/dev/lp0");
  printer.initialise();
  EXPECT_EQ(printer.send('A'), PrinterStatus{.time_out = true});
  // The third wait reports the end request, and neither a fourth wait nor the remaining tries
  // follow.
  EXPECT_EQ(calls.busy_waits, 3);
}

TEST(DevicePrinter, ADeviceRefusedAtStartIsTriedAgainAtTheFirstByte) {
  ScriptedPortCalls calls;
  // One result each for initialise, the send of 'A' and the send of 'B'; only the last opens the
  // device.
  calls.open_results = {-EBUSY, -EBUSY, 4};
  DevicePrinter printer(calls, "/dev/lp0");
  printer.initialise();
  EXPECT_EQ(printer.send('A'), PrinterStatus{.error = true});
  EXPECT_EQ(printer.send('B'), PrinterStatus{});
  // 'A' was refused and is not sent later. A device first opened by a send gets its byte without a
  // reset, which belongs to initialise.
  EXPECT_EQ(calls.log, "open /dev/lp0;open /dev/lp0;open /dev/lp0;write B;status;");
}

}  // namespace
}  // namespace cassette::testing
