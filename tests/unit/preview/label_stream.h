// The label program's printer stream for the MIXTAPE label (name "MIXTAPE", label line 1
// "1. Alpha  2. Beta", side "A", bottom line 1 "LIVE"), made by the program's own printing
// code on the in-memory host: the job prefix and `copies` copies, as a capture file gets them.
// One copy is the golden capture tests/golden/mixtape.prn.
#pragma once

#include <cstdint>
#include <vector>

#include "printing/label_centring.h"
#include "printing/printer_stream.h"
#include "program_host.h"

namespace cassette::preview::testing {

inline std::vector<std::uint8_t> mixtape_stream(int copies) {
  cassette::testing::ProgramHost program;
  LabelRecord label;
  label.name = centre_text("MIXTAPE", name_centring_width);
  for (Text& line : label.lines) {
    line = centre_text("", label_line_centring_width);
  }
  label.lines[0] = centre_text("1. Alpha  2. Beta", label_line_centring_width);
  label.side = "A";
  label.bottom_lines = {centre_text("LIVE", bottom_line_centring_width),
                        centre_text("", bottom_line_centring_width)};
  send_job_prefix(program.channels);
  for (int copy = 0; copy < copies; ++copy) {
    emit_label(program.channels, label);
  }
  program.channels.flush_printers();
  const std::string& sent = program.printers.received(1);
  return {sent.begin(), sent.end()};
}

}  // namespace cassette::preview::testing
