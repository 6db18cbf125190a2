#include "services/channels/printer_copy.h"

#include <algorithm>

namespace cassette {

StepSite PrinterCopy::step_at(std::size_t offset) const {
  const auto run = std::upper_bound(runs.begin(), runs.end(), offset,
                                    [](std::size_t at, const Run& run) { return at < run.end; });
  return run != runs.end() ? run->step : runs.back().step;
}

}  // namespace cassette
