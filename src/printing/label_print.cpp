#include "printing/label_print.h"

#include "labelfile/label_file.h"
#include "printing/label_centring.h"
#include "printing/printer_stream.h"
#include "services/channels/channels.h"
#include "services/runtime/end_request.h"
#include "services/values/count_loop.h"

namespace cassette {

namespace {

constexpr int label_channel = 2;

// Each value is centred as soon as it is read, so that a line too wide to
// centre stops the reading there. The side is printed as read.
Text centre_value(LabelField field, Text value) {
  switch (field) {
    case LabelField::name:
      return centre_text(value, name_centring_width);
    case LabelField::label_line:
      return centre_text(value, label_line_centring_width);
    case LabelField::bottom_line:
      return centre_text(value, bottom_line_centring_width);
    case LabelField::side:
      break;
  }
  return value;
}

}  // namespace

void begin_print_request(Channels& channels) {
  send_job_prefix(channels);
  channels.flush_printers();
}

void print_label_copies(EndRequests& end_requests, Channels& channels, const Text& path,
                        Number copies, LabelRecord& label) {
  channels.open_for_input(label_channel, path);
  read_label_values(channels, label_channel, label, centre_value);
  // The copies are alike: once the printer's column repeats, a copy is sent
  // as the one before it was.
  PrinterCopy copy;
  count_loop(copies, [&](Number) {
    stop_if_end_requested(end_requests);
    channels.printer_copy(copy, [&] { emit_label(channels, label); });
  });
  // A printer written in blocks is flushed after the copies, so that its
  // faults are reported in the request that caused them.
  channels.flush_printers();
  channels.close_channel(label_channel);
}

}  // namespace cassette
