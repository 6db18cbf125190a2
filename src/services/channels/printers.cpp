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
  call_bytes_.clear();
  Port& state = at(port);
  if (state.column != 0 && text_length(text) > width - state.column) {
    put(state, carriage_return);
  }
  for (const char c : text) {
    put(state, static_cast<std::uint8_t>(c));
  }
  hand_over(port, step);
}

void Printers::end_line(int port, StepSite step) {
  call_bytes_.clear();
  put(at(port), carriage_return);
  hand_over(port, step);
}

void Printers::tab_to(int port, int n, StepSite step) {
  call_bytes_.clear();
  Port& state = at(port);
  const int target = n < 1 ? 0 : (n - 1) % width;
  if (state.column > target) {
    put(state, carriage_return);
  }
  while (state.column < target) {
    put(state, ' ');
  }
  hand_over(port, step);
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
      // A job's end that an end request cut short reports nothing of its own.
      const std::optional<RunError> failure = failure_unless_ending(end_requests_, end_job(port));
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

void Printers::put(Port& state, std::uint8_t byte) {
  call_bytes_ += byte;
  if (byte == carriage_return) {
    call_bytes_ += line_feed;
    state.column = 0;
  } else if (byte >= first_counted && ++state.column == width) {
    call_bytes_ += carriage_return;
    call_bytes_ += line_feed;
    state.column = 0;
  }
}

void Printers::send_copy(int port, PrinterCopy& copy, const std::function<void()>& emit) {
  Port& state = at(port);
  if (copy.made && copy.port == port && copy.column_before == state.column) {
    if (!copy.bytes.empty() && !available(port)) {
      fatal_error(error_code::device_unavailable);
    }
    state.job_open = state.job_open || !copy.bytes.empty();
    state.form_fed = state.form_fed || copy.form_fed;
    deliver(port, copy.bytes, [&](std::size_t offset) { return copy.step_at(offset); });
    state.column = copy.column_after;
    return;
  }
  copy = PrinterCopy{};
  copy.port = port;
  copy.column_before = state.column;
  copy_being_made_ = &copy;
  try {
    emit();
  } catch (...) {
    copy_being_made_ = nullptr;
    throw;
  }
  copy_being_made_ = nullptr;
  copy.column_after = state.column;
  copy.made = true;
}

void Printers::hand_over(int port, StepSite step) {
  if (call_bytes_.empty()) {
    return;
  }
  if (!available(port)) {
    fatal_error(error_code::device_unavailable);
  }
  Port& state = at(port);
  state.job_open = true;
  const bool form_fed = call_bytes_.find(form_feed) != call_bytes_.npos;
  state.form_fed = state.form_fed || form_fed;
  if (PrinterCopy* copy = copy_being_made_) {
    // A copy that reaches another port is no copy of one port's bytes.
    copy->port = copy->port == port ? port : 0;
    copy->form_fed = copy->form_fed || form_fed;
    copy->bytes += call_bytes_;
    copy->runs.push_back({copy->bytes.size(), step});
  }
  deliver(port, call_bytes_, [&](std::size_t) { return step; });
}

template <typename StepAt>
void Printers::deliver(int port, std::span<const std::uint8_t> bytes, const StepAt& step_at) {
  Port& state = at(port);
  // A port's flags may tell of the paper running out with no fault: the rest
  // goes on.
  for (std::size_t done = 0; done < bytes.size();) {
    const SentBytes sent = ports_.send_bytes(port, bytes.subspan(done));
    done += sent.sent;
    state.last_step = step_at(done - 1);
    if (sent.status != PrinterStatus{}) [[unlikely]] {
      raise_first(failure_of(port, sent.status));
    }
  }
}

}  // namespace cassette
