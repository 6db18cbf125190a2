#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "host/end_requests.h"
#include "host/printer_ports.h"
#include "services/channels/printer_copy.h"
#include "services/runtime/run_error.h"
#include "services/values/text.h"

namespace cassette {

// The printers on ports 1 to 3. Each keeps its column for the whole run,
// shared by the printer channel and every channel opened on its port; the
// column counts the bytes of 20 hex and above since the last CR.
//
// The bytes of a port form print jobs: a job begins with the first byte after
// the last one ended, and ends at the first wait for the user after a form
// feed, or at the end of the run. So one print request, its copies each
// closed by a form feed, is one job.
class Printers {
 public:
  static constexpr int width = 80;

  Printers(PrinterPorts& ports, EndRequests& end_requests)
      : ports_(ports), end_requests_(end_requests) {}

  // Once at start: every port the machine has gets its initialise signal.
  void initialise();
  bool available(int port) const;

  // Each sends its bytes on behalf of the program step `step`.
  // A text after a line end when it does not fit in the rest of the line
  // (except at column 0).
  void write(int port, const Text& text, StepSite step);
  void end_line(int port, StepSite step);
  // Blanks up to column (n - 1) modulo the width, after a line end when the
  // column is already past it.
  void tab_to(int port, int n, StepSite step);

  // One copy of a printout that `emit` sends to `port` with the calls above,
  // the same bytes whenever it starts at the same column, such as a label's
  // copies: emit runs and copy keeps its bytes, unless copy already holds
  // those of a start at the port's column, which are then sent again at
  // once, each byte on behalf of the step that sent it first.
  void send_copy(int port, PrinterCopy& copy, const std::function<void()>& emit);

  // The failures of held-back bytes and of jobs are reported at the step
  // that sent the port's last byte; the first is raised after all ports are
  // done, unless an end request cut a wait short: then the run ends as the
  // request asks.

  // Passes on every port's held-back bytes.
  void flush();
  // A wait for the user is coming: held-back bytes are passed on, and the
  // job that a form feed has closed is ended.
  void before_user_wait();
  // At the end of the run: every job still open is ended; the first failure
  // is returned, none when the run ends on an end request.
  std::optional<RunError> end_open_jobs();

 private:
  struct Port {
    int column = 0;
    // Bytes were sent since the last job ended.
    bool job_open = false;
    bool form_fed = false;
    StepSite last_step = StepSite::here();
  };

  // A byte with what follows it: the LF after a CR, the line end at the
  // width, into the bytes of the call in progress.
  void put(Port& state, std::uint8_t byte);
  // Hands the bytes of the call over to the port, and keeps them in the
  // copy being made, if any.
  void hand_over(int port, StepSite step);
  // Hands bytes over to the port; a fault is raised at the step that sent
  // its byte.
  template <typename StepAt>
  void deliver(int port, std::span<const std::uint8_t> bytes, const StepAt& step_at);
  // Ends the port's job; the failure it gives, if any.
  std::optional<RunError> end_job(int port);
  std::optional<RunError> failure_of(int port, const PrinterStatus& status);
  void raise_first(const std::optional<RunError>& failure);
  Port& at(int port) { return ports_state_[static_cast<std::size_t>(port - 1)]; }

  PrinterPorts& ports_;
  EndRequests& end_requests_;
  std::array<Port, 3> ports_state_{};
  // The bytes that one call sends, made before they are handed over; its
  // room is kept from one call to the next.
  std::basic_string<std::uint8_t> call_bytes_;
  PrinterCopy* copy_being_made_ = nullptr;
};

}  // namespace cassette
