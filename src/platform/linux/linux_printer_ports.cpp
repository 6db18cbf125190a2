#include "platform/linux/linux_printer_ports.h"

#include <sys/stat.h>

#include <cstdlib>

#include "platform/linux/block_printers.h"
#include "platform/linux/device_printer.h"

namespace cassette {

namespace {

bool is_character_device(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISCHR(status.st_mode);
}

std::unique_ptr<PrinterTarget> target_named(const std::string& setting, ParallelPortCalls& calls) {
  if (setting.empty()) {
    return nullptr;
  }
  if (setting.front() == '|') {
    return std::make_unique<SpoolerPrinter>(setting.substr(1));
  }
  if (is_character_device(setting)) {
    return std::make_unique<DevicePrinter>(calls, setting);
  }
  return std::make_unique<CaptureFilePrinter>(setting);
}

std::unique_ptr<PrinterTarget> target_of(int port, const std::optional<std::string>& setting,
                                         ParallelPortCalls& calls) {
  if (setting) {
    return target_named(*setting, calls);
  }
  const std::string device = "/dev/lp" + std::to_string(port - 1);
  if (is_character_device(device)) {
    return std::make_unique<DevicePrinter>(calls, device);
  }
  return port == 1 ? std::make_unique<CaptureFilePrinter>("lpt1.prn") : nullptr;
}

}  // namespace

LinuxPrinterPorts::LinuxPrinterPorts(const PortSettings& settings,
                                     std::unique_ptr<ParallelPortCalls> calls)
    : calls_(std::move(calls)) {
  for (std::size_t port = 0; port < targets_.size(); ++port) {
    targets_[port] = target_of(static_cast<int>(port + 1), settings[port], *calls_);
  }
}

LinuxPrinterPorts::PortSettings LinuxPrinterPorts::settings_from_environment() {
  PortSettings settings;
  for (std::size_t port = 0; port < settings.size(); ++port) {
    const std::string name = "CASSETTE_LABEL_LPT" + std::to_string(port + 1);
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

PrinterStatus LinuxPrinterPorts::flush(int port) {
  return target(port).flush();
}

}  // namespace cassette
