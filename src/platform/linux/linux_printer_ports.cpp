/*
 * Picks a target for each of the three printer ports once, when the object is built, and from then
 * on passes every call for a port straight to its target. A null target stands for an absent port.
 * The forwarding calls dereference the target unchecked, so present() must hold for a port before
 * any of them is used on it.
 */
#include "platform/linux/linux_printer_ports.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "platform/codec/visible_text.h"
#include "platform/linux/block_printers.h"
#include "platform/linux/device_printer.h"

namespace cassette {

namespace {

// stat follows symbolic links, so a link to a device counts as one. A path that cannot be examined
// counts as no device, and a setting that names it becomes a capture file.
bool is_character_device(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISCHR(status.st_mode);
}

std::unique_ptr<PrinterTarget> target_named(const std::string& setting, SignalFlags& signals,
                                            ParallelPortCalls& calls) {
  if (setting.empty()) {
    return nullptr;
  }
  if (setting.front() == '|') {
    return std::make_unique<SpoolerPrinter>(signals, setting.substr(1));
  }
  if (is_character_device(setting)) {
    return std::make_unique<DevicePrinter>(calls, setting);
  }
  return std::make_unique<CaptureFilePrinter>(signals, setting);
}

std::unique_ptr<PrinterTarget> target_of(int port, const std::optional<std::string>& setting,
                                         SignalFlags& signals, ParallelPortCalls& calls) {
  if (setting) {
    return target_named(*setting, signals, calls);
  }
  // Ports count from 1 but devices from 0: port 1 looks for /dev/lp0, port 3 for /dev/lp2.
  const std::string device = "/dev/lp" + std::to_string(port - 1);
  if (is_character_device(device)) {
    return std::make_unique<DevicePrinter>(calls, device);
  }
  return port == 1 ? std::make_unique<CaptureFilePrinter>(signals, "lpt1.prn") : nullptr;
}

std::string port_name(std::size_t index) {
  return "LPT" + std::to_string(index + 1);
}

}  // namespace

// The targets are given a reference to *calls_, which is declared before targets_ and so is
// destroyed after them.
LinuxPrinterPorts::LinuxPrinterPorts(SignalFlags& signals, const PortSettings& settings,
                                     std::unique_ptr<ParallelPortCalls> calls)
    : calls_(calls ? std::move(calls) : std::make_unique<LinuxParallelPortCalls>(signals)) {
  for (std::size_t port = 0; port < targets_.size(); ++port) {
    targets_[port] = target_of(static_cast<int>(port + 1), settings[port], signals, *calls_);
  }
}

LinuxPrinterPorts::PortSettings LinuxPrinterPorts::settings_from_environment() {
  PortSettings settings;
  for (std::size_t port = 0; port < settings.size(); ++port) {
    const std::string name = "CASSETTE_LABEL_" + port_name(port);
    // A variable that is set but empty is stored as an empty string, not nullopt, and so turns the
    // port off instead of choosing its default.
    if (const char* value = std::getenv(name.c_str())) {
      settings[port] = value;
    }
  }
  return settings;
}

bool LinuxPrinterPorts::present(int port) const {
  return port >= 1 && port <= static_cast<int>(targets_.size()) &&
         targets_[static_cast<std::size_t>(port - 1)] != nullptr;
}

void LinuxPrinterPorts::initialise(int port) {
  target(port).initialise();
}

PrinterStatus LinuxPrinterPorts::send(int port, std::uint8_t byte) {
  return target(port).send(byte);
}

SentBytes LinuxPrinterPorts::send_bytes(int port, std::span<const std::uint8_t> bytes) {
  return target(port).send_bytes(bytes);
}

PrinterStatus LinuxPrinterPorts::flush(int port) {
  return target(port).flush();
}

PrinterStatus LinuxPrinterPorts::end_job(int port) {
  return target(port).end_job();
}

std::string LinuxPrinterPorts::spooler_messages() const {
  std::string lines;
  for (std::size_t port = 0; port < targets_.size(); ++port) {
    std::string_view messages = targets_[port] ? targets_[port]->messages() : std::string_view{};
    while (!messages.empty()) {
      // Without a newline, find returns npos and the minimum takes the rest as the last line. For
      // "a\nb", end is 1 and two characters go; then "b" has end 1, and the second minimum keeps
      // remove_prefix within its length.
      const std::size_t end = std::min(messages.find('\n'), messages.size());
      lines += port_name(port) + ": ";
      lines += visible_text(messages.substr(0, end));
      lines += '\n';
      messages.remove_prefix(std::min(end + 1, messages.size()));
    }
  }
  return lines;
}

}  // namespace cassette
