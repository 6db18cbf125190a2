// The printer ports of the host: capture files, spoolers, devices and
// absent ports.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <deque>
#include <filesystem>
#include <memory>

#include "platform/linux/device_printer.h"
#include "platform/linux/linux_printer_ports.h"
#include "temp_directory.h"

namespace cassette::testing {
namespace {

using Settings = LinuxPrinterPorts::PortSettings;

// Sends the bytes to the port, stopping at the first flags that are not
// clear, and flushes; the flags of the first fault, or clear ones.
PrinterStatus send_all(PrinterPorts& ports, int port, const std::string& bytes) {
  for (const char c : bytes) {
    const PrinterStatus flags = ports.send(port, static_cast<std::uint8_t>(c));
    if (flags != PrinterStatus{}) {
      return flags;
    }
  }
  return ports.flush(port);
}

std::string many_bytes(std::size_t count) {
  std::string bytes(count, '\0');
  for (std::size_t i = 0; i < count; ++i) {
    bytes[i] = static_cast<char>(i * 7 % 256);
  }
  return bytes;
}

class PrinterTargetsTest : public ::testing::Test {
 protected:
  TempDirectory temp;
};

TEST_F(PrinterTargetsTest, ACaptureFileIsCreatedAndAppendedTo) {
  const std::string capture = temp.file("printer.prn");
  const std::string bytes = many_bytes(20000);
  {
    LinuxPrinterPorts ports(Settings{capture});
    ASSERT_TRUE(ports.present(1));
    ports.initialise(1);
    EXPECT_FALSE(std::filesystem::exists(capture));
    EXPECT_EQ(send_all(ports, 1, "first\r\n"), PrinterStatus{});
  }
  {
    LinuxPrinterPorts ports(Settings{capture});
    ports.initialise(1);
    EXPECT_EQ(send_all(ports, 1, bytes), PrinterStatus{});
    EXPECT_EQ(read_file(capture), "first\r\n" + bytes);
  }
}

TEST_F(PrinterTargetsTest, ACaptureFileThatCannotBeWrittenIsADeviceFault) {
  LinuxPrinterPorts ports(Settings{temp.path().string()});
  ports.initialise(1);
  EXPECT_EQ(ports.send(1, 'A'), PrinterStatus{.error = true});
}

TEST_F(PrinterTargetsTest, ASpoolerReceivesTheBytesOnItsInput) {
  const std::string spooled = temp.file("spooled");
  const std::string bytes = many_bytes(100000);
  {
    LinuxPrinterPorts ports(Settings{"|cat > '" + spooled + "'"});
    ports.initialise(1);
    EXPECT_EQ(send_all(ports, 1, bytes), PrinterStatus{});
  }
  EXPECT_EQ(read_file(spooled), bytes);
}

// More than a pipe holds, so that the writes meet the closed input.
TEST_F(PrinterTargetsTest, ASpoolerThatEndsIsADeviceFault) {
  LinuxPrinterPorts ports(Settings{"|exit 0"});
  ports.initialise(1);
  EXPECT_EQ(send_all(ports, 1, many_bytes(1 << 20)), PrinterStatus{.error = true});
}

TEST_F(PrinterTargetsTest, AnEmptySettingIsNoPort) {
  LinuxPrinterPorts ports(Settings{"", "", ""});
  EXPECT_FALSE(ports.present(1));
  EXPECT_FALSE(ports.present(2));
  EXPECT_FALSE(ports.present(3));
}

TEST_F(PrinterTargetsTest, UnsetPortOneWithoutADeviceCapturesInTheWorkingDirectory) {
  for (const char* device : {"/dev/lp0", "/dev/lp1", "/dev/lp2"}) {
    if (std::filesystem::exists(device)) {
      GTEST_SKIP() << "this machine has " << device;
    }
  }
  const WorkingDirectory inside(temp.path());
  LinuxPrinterPorts ports(Settings{});
  EXPECT_TRUE(ports.present(1));
  EXPECT_FALSE(ports.present(2));
  EXPECT_FALSE(ports.present(3));
  ports.initialise(1);
  EXPECT_EQ(send_all(ports, 1, "AB"), PrinterStatus{});
  EXPECT_EQ(read_file(temp.file("lpt1.prn")), "AB");
}

// A character device without a printer's status takes the bytes and
// reports no flags.
TEST_F(PrinterTargetsTest, APlainCharacterDeviceIsAPortWithoutFlags) {
  LinuxPrinterPorts ports(Settings{std::nullopt, "/dev/null"});
  ASSERT_TRUE(ports.present(2));
  ports.initialise(2);
  EXPECT_EQ(send_all(ports, 2, "ABC\r\n"), PrinterStatus{});
}

// Stands in for a parallel port's device: records the calls and answers
// from a script.
class ScriptedPortCalls : public ParallelPortCalls {
 public:
  int open_port(const std::string& path) override {
    log += "open " + path + ";";
    return open_results.empty() ? 3 : pop(open_results);
  }
  int reset(int) override {
    log += "reset;";
    return 0;
  }
  int write_byte(int, std::uint8_t byte) override {
    log += "write " + std::string(1, static_cast<char>(byte)) + ";";
    return write_results.empty() ? 1 : pop(write_results);
  }
  int read_status(int) override {
    log += "status;";
    return status;
  }
  void wait_while_busy() override { ++busy_waits; }
  void close_port(int) override { log += "close;"; }

  std::string log;
  std::deque<int> open_results;
  std::deque<int> write_results;
  int status = 0xD8;  // not busy, acknowledged, selected, no error
  int busy_waits = 0;

 private:
  static int pop(std::deque<int>& results) {
    const int result = results.front();
    results.pop_front();
    return result;
  }
};

TEST(DevicePrinter, IsResetAtStartAndAskedForItsStatusAfterEachByte) {
  ScriptedPortCalls calls;
  {
    DevicePrinter printer(calls, "/dev/lp0");
    printer.initialise();
    EXPECT_EQ(printer.send('A'), PrinterStatus{});
    EXPECT_EQ(printer.send('B'), PrinterStatus{});
  }
  EXPECT_EQ(calls.log, "open /dev/lp0;reset;write A;status;write B;status;close;");
}

TEST(DevicePrinter, ACharacterDeviceSettingIsDrivenThroughTheCalls) {
  auto owned = std::make_unique<ScriptedPortCalls>();
  ScriptedPortCalls& calls = *owned;
  LinuxPrinterPorts ports(Settings{"/dev/null"}, std::move(owned));
  ports.initialise(1);
  ports.send(1, 'x');
  EXPECT_EQ(calls.log, "open /dev/null;reset;write x;status;");
}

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
  calls.write_results.push_back(1);
  DevicePrinter printer(calls, "/dev/lp0");
  printer.initialise();
  EXPECT_EQ(printer.send('A'), PrinterStatus{.time_out = true});
  EXPECT_EQ(calls.busy_waits, DevicePrinter::busy_tries - 1);
}

TEST(DevicePrinter, ADeviceRefusedAtStartIsTriedAgainAtTheFirstByte) {
  ScriptedPortCalls calls;
  calls.open_results = {-EBUSY, -EBUSY, 4};
  DevicePrinter printer(calls, "/dev/lp0");
  printer.initialise();
  EXPECT_EQ(printer.send('A'), PrinterStatus{.error = true});
  EXPECT_EQ(printer.send('B'), PrinterStatus{});
  EXPECT_EQ(calls.log, "open /dev/lp0;open /dev/lp0;open /dev/lp0;write B;status;");
}

}  // namespace
}  // namespace cassette::testing
