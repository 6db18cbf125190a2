#pragma once

#include "labelfile/label_record.h"
#include "services/values/number.h"
#include "services/values/text.h"

namespace cassette {

class Channels;
class EndRequests;

// From 2^24 on, adding 1 no longer changes the copy counter, so the copy loop
// would never end: every count of copies is below this.
inline constexpr double copy_count_limit = 16777216.0;

// A print request after its questions, in two parts, since the dialogue asks
// for the file between them.

// The job prefix, once per request whatever the count, passed on at once so
// that a printer's fault is reported before the file is named.
void begin_print_request(Channels& channels);

// Reads the label file at `path` into `label`, centred, and prints `copies`
// copies of it; the file is closed when they are done.
void print_label_copies(EndRequests& end_requests, Channels& channels, const Text& path,
                        Number copies, LabelRecord& label);

}  // namespace cassette
