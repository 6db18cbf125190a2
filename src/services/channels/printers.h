#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "host/end_requests.h"
#include "host/printer_ports.h"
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
  // is returned.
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
  // width.
  void send(int port, std::uint8_t byte, StepSite step);
  void hand_over(int port, std::uint8_t byte, StepSite step);
  // Ends the port's job; the failure it gives, if any.
  std::optional<RunError> end_job(int port);
  std::optional<RunError> failure_of(int port, const PrinterStatus& status);
  void raise_first(const std::optional<RunError>& failure);
  Port& at(int port) { return ports_state_[static_cast<std::size_t>(port - 1)]; }

  PrinterPorts& ports_;
  EndRequests& end_requests_;
  std::array<Port, 3> ports_state_{};
};

}  // namespace cassette
