/*
 * Sends text to the printer ports byte by byte while tracking each port's column and print job.
 * Text, line ends and tabs all go through send, which adds line ends and counts columns, and then
 * through hand_over, which records the job state and the step before the port gets the byte.
 * Flushing and ending jobs later rely on that record to choose the ports and to name the step of a
 * late failure.
 */
#include "services/channels/printers.h"

#include "services/runtime/end_request.h"

namespace cassette {

namespace {

constexpr int port_count = 3;
constexpr std::uint8_t carriage_return = '\r';
constexpr std::uint8_t line_feed = '\n';
constexpr std::uint8_t form_feed = 0x0C;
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
  ports_state_.fill(Port{});
  for (int port = 1; port <= port_count; ++port) {
    if (ports_.present(port)) {
      ports_.initialise(port);
    }
  }
}

bool Printers::available(int port) const {
  return ports_.present(port);
}

void Printers::write(int port, const Text& text, StepSite step) {
  // At column 70, 10 bytes still fit and 11 start a new line. A text longer than the width is not
  // refused: send breaks it at column 80.
  if (at(port).column != 0 && text_length(text) > width - at(port).column) {
    end_line(port, step);
  }
  for (const char c : text) {
    send(port, static_cast<std::uint8_t>(c), step);
  }
}

void Printers::end_line(int port, StepSite step) {
  send(port, carriage_return, step);
}

void Printers::tab_to(int port, int n, StepSite step) {
  // n = 80 gives column 79 and n = 81 wraps to 0. The target stays below the width, so the blanks
  // cannot trigger the automatic line end and the loop finishes.
  const int target = n < 1 ? 0 : (n - 1) % width;
  if (at(port).column > target) {
    end_line(port, step);
  }
  while (at(port).column < target) {
    send(port, ' ', step);
  }
}

void Printers::flush() {
  std::optional<RunError> first_failure;
  for (int port = 1; port <= port_count; ++port) {
    if (ports_.present(port)) {
      const std::optional<RunError> failure = failure_of(port, ports_.flush(port));
      first_failure = first_failure ? first_failure : failure;
    }
  }
  raise_first(first_failure);
}

void Printers::before_user_wait() {
  std::optional<RunError> first_failure;
  for (int port = 1; port <= port_count; ++port) {
    if (!at(port).job_open) {
      continue;
    }
    const std::optional<RunError> failure =
        at(port).form_fed ? end_job(port) : failure_of(port, ports_.flush(port));
    first_failure = first_failure ? first_failure : failure;
  }
  // A job's end that an end request cut short reports nothing of its own.
  stop_if_end_requested(end_requests_);
  raise_first(first_failure);
}

std::optional<RunError> Printers::end_open_jobs() {
  std::optional<RunError> first_failure;
  for (int port = 1; port <= port_count; ++port) {
    if (at(port).job_open) {
      const std::optional<RunError> failure = end_job(port);
      first_failure = first_failure ? first_failure : failure;
    }
  }
  return first_failure;
}

std::optional<RunError> Printers::end_job(int port) {
  // Cleared before the port is called, so a job whose end fails still counts as ended and is not
  // tried again.
  at(port).job_open = false;
  at(port).form_fed = false;
  return failure_of(port, ports_.end_job(port));
}

std::optional<RunError> Printers::failure_of(int port, const PrinterStatus& status) {
  if (const std::optional<int> fault = fault_of(status)) {
    return RunError{*fault, step_location(at(port).last_step)};
  }
  return std::nullopt;
}

void Printers::raise_first(const std::optional<RunError>& failure) {
  if (failure) {
    raise_unless_ending(end_requests_, *failure);
  }
}

void Printers::send(int port, std::uint8_t byte, StepSite step) {
  // Tested at each byte because the printer channel writes to port 1 without an opening check.
  if (!available(port)) {
    fatal_error(error_code::device_unavailable);
  }
  hand_over(port, byte, step);
  Port& state = at(port);
  if (byte == carriage_return) {
    hand_over(port, line_feed, step);
    state.column = 0;
  } else if (byte >= first_counted && ++state.column == width) {
    // The 80th counted byte ends the line at once. This calls send again, but only one level deep,
    // as CR takes the other branch.
    end_line(port, step);
  }
}

void Printers::hand_over(int port, std::uint8_t byte, StepSite step) {
  Port& state = at(port);
  state.job_open = true;
  state.form_fed = state.form_fed || byte == form_feed;
  state.last_step = step;
  const PrinterStatus status = ports_.send(port, byte);
  // Paper out alone gets in here too, but failure_of finds no fault in it and printing goes on.
  if (status != PrinterStatus{}) [[unlikely]] {
    raise_first(failure_of(port, status));
  }
}

}  // namespace cassette
