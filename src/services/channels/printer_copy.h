#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "services/runtime/run_error.h"

namespace cassette {

// The bytes that one copy of a printout sent to a port, with the step that
// sent each run of them, and the port's column before and after: while the
// column is where it was before, the next copy sends these same bytes.
struct PrinterCopy {
  struct Run {
    std::size_t end;  // offset of the byte after the run
    StepSite step;
  };

  // The step that sent the byte at offset.
  StepSite step_at(std::size_t offset) const;

  bool made = false;
  int port = 0;
  int column_before = 0;
  int column_after = 0;
  bool form_fed = false;
  std::basic_string<std::uint8_t> bytes;
  std::vector<Run> runs;
};

}  // namespace cassette
