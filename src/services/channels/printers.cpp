#include "services/channels/printers.h"

#include <optional>

#include "services/runtime/run_error.h"

namespace cassette {

namespace {

constexpr int port_count = 3;
constexpr std::uint8_t carriage_return = '\r';
constexpr std::uint8_t line_feed = '\n';
constexpr std::uint8_t first_counted = 0x20;

// The error a port's flags give, if any; paper out alone is no fault.
std::optional<int> fault_of(const PrinterStatus& status) {
  if (status.paper_out && status.error) {
    return error_code::out_of_paper;
  }
  if (status.error) {
    return error_code::device_fault;
  }
  if (status.time_out) {
    return error_code::device_timeout;
  }
  return std::nullopt;
}

}  // namespace

void Printers::initialise() {
  columns_.fill(0);
  for (int port = 1; port <= port_count; ++port) {
    if (ports_.present(port)) {
      ports_.initialise(port);
    }
  }
}

bool Printers::available(int port) const {
  return ports_.present(port);
}

void Printers::write(int port, const Text& text) {
  if (column(port) != 0 && text_length(text) > width - column(port)) {
    end_line(port);
  }
  for (const char c : text) {
    send(port, static_cast<std::uint8_t>(c));
  }
}

void Printers::end_line(int port) {
  send(port, carriage_return);
}

void Printers::tab_to(int port, int n) {
  const int target = n < 1 ? 0 : (n - 1) % width;
  if (column(port) > target) {
    end_line(port);
  }
  while (column(port) < target) {
    send(port, ' ');
  }
}

void Printers::flush() {
  std::optional<int> first_fault;
  for (int port = 1; port <= port_count; ++port) {
    if (ports_.present(port)) {
      const std::optional<int> fault = fault_of(ports_.flush(port));
      first_fault = first_fault ? first_fault : fault;
    }
  }
  if (first_fault) {
    fatal_error(*first_fault);
  }
}

void Printers::send(int port, std::uint8_t byte) {
  if (!available(port)) {
    fatal_error(error_code::device_unavailable);
  }
  hand_over(port, byte);
  if (byte == carriage_return) {
    hand_over(port, line_feed);
    column(port) = 0;
  } else if (byte >= first_counted && ++column(port) == width) {
    end_line(port);
  }
}

void Printers::hand_over(int port, std::uint8_t byte) {
  if (const std::optional<int> fault = fault_of(ports_.send(port, byte))) {
    fatal_error(*fault);
  }
}

}  // namespace cassette
