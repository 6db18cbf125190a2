#pragma once

#include "labelfile/label_record.h"

namespace cassette {

class Channels;

// The form length of the label stock, sent once per print request.
void send_job_prefix(Channels& channels);

// One copy of a centred label, framed by the Epson commands that set its
// spacing and print modes, ending with a form feed.
void emit_label(Channels& channels, const LabelRecord& label);

}  // namespace cassette
