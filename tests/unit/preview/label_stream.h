// The label program's printer stream for the MIXTAPE label (name "MIXTAPE", label line 1
// "1. Alpha  2. Beta", side "A", bottom line 1 "LIVE"), made by the program's own printing
// code on the in-memory host: the job prefix and `copies` copies, as a capture file gets them.
// One copy is the golden capture tests/golden/mixtape.prn. Any other label's the same way.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "printing/label_centring.h"
#include "printing/printer_stream.h"
#include "program_host.h"

namespace cassette::preview::testing {

// The stream of a label of these texts, centred as the label program centres them.
inline std::vector<std::uint8_t> label_stream(const Text& name,
                                              const std::array<Text, label_line_count>& lines,
                                              const Text& side,
                                              const std::array<Text, bottom_line_count>& bottom,
                                              int copies) {
  cassette::testing::ProgramHost program;
  LabelRecord label;
  label.name = centre_text(name, name_centring_width);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    label.lines[i] = centre_text(lines[i], label_line_centring_width);
  }
  label.side = side;
  for (std::size_t i = 0; i < bottom.size(); ++i) {
    label.bottom_lines[i] = centre_text(bottom[i], bottom_line_centring_width);
  }
  send_job_prefix(program.channels);
  for (int copy = 0; copy < copies; ++copy) {
    emit_label(program.channels, label);
  }
  program.channels.flush_printers();
  const std::string& sent = program.printers.received(1);
  return {sent.begin(), sent.end()};
}

inline std::vector<std::uint8_t> mixtape_stream(int copies) {
  return label_stream("MIXTAPE", {"1. Alpha  2. Beta"}, "A", {"LIVE"}, copies);
}

}  // namespace cassette::preview::testing
