#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace cassette {

enum class Direction : std::uint8_t { input, output };

enum class Device : std::uint8_t { keyboard, screen, cassette, com1, com2, lpt1, lpt2, lpt3 };

// The device a name before a colon stands for, letter case aside.
std::optional<Device> device_named(std::string_view name);

// The communication devices take an options text instead of a file name.
bool takes_options(Device device);

// The port of a printer device, 0 for the other devices.
int printer_port(Device device);

// Raises the error that opening the device in the direction gives, if any:
// the device is tested before the direction.
void check_device_opening(Device device, Direction direction, bool printer_present);

}  // namespace cassette
