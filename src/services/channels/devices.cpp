/*
 * Turns a device prefix into a Device and decides whether that device can be opened in the wanted
 * direction. Name resolution uses the lookup and the options test; opening a channel then asks for
 * the printer port and runs the check, before any storage for the channel is made.
 */
#include "services/channels/devices.h"

#include <algorithm>
#include <array>
#include <utility>

#include "services/runtime/run_error.h"
#include "services/values/text.h"

namespace cassette {

namespace {

constexpr std::array<std::pair<std::string_view, Device>, 8> device_names{{
    {"KYBD", Device::keyboard},
    {"SCRN", Device::screen},
    {"CAS1", Device::cassette},
    {"COM1", Device::com1},
    {"COM2", Device::com2},
    {"LPT1", Device::lpt1},
    {"LPT2", Device::lpt2},
    {"LPT3", Device::lpt3},
}};

}  // namespace

std::optional<Device> device_named(std::string_view name) {
  for (const auto& [device_name, device] : device_names) {
    // Only the given name is folded, so the table must stay in upper case. Lengths count too:
    // "lpt1" matches, "LPT" and "LPT10" do not.
    if (std::ranges::equal(name, device_name, [](char a, char b) { return ascii_upper(a) == b; })) {
      return device;
    }
  }
  return std::nullopt;
}

bool takes_options(Device device) {
  return device == Device::com1 || device == Device::com2;
}

int printer_port(Device device) {
  switch (device) {
    case Device::lpt1:
      return 1;
    case Device::lpt2:
      return 2;
    case Device::lpt3:
      return 3;
    default:
      // Callers must test for 0 before using the result as a port, since Printers indexes its
      // state by port - 1.
      return 0;
  }
}

void check_device_opening(Device device, Direction direction, bool printer_present) {
  switch (device) {
    case Device::cassette:
    case Device::com1:
    case Device::com2:
      fatal_error(error_code::device_unavailable);
    case Device::lpt1:
    case Device::lpt2:
    case Device::lpt3:
      if (!printer_present) {
        fatal_error(error_code::device_unavailable);
      }
      [[fallthrough]];
    case Device::screen:
      if (direction == Direction::input) {
        fatal_error(error_code::bad_file_mode);
      }
      return;
    case Device::keyboard:
      if (direction == Direction::output) {
        fatal_error(error_code::bad_file_mode);
      }
      return;
  }
}

}  // namespace cassette
