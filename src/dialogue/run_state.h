#pragma once

#include "labelfile/label_record.h"
#include "labelfile/title_table.h"
#include "services/channels/channels.h"
#include "services/console/console.h"

namespace cassette {

class EndRequests;

// The program-wide storage of one run, passed explicitly to every dialogue,
// with the services it runs on and the host's end requests, which long work
// looks at once per turn.
struct RunState {
  Console& console;
  Channels& channels;
  EndRequests& end_requests;
  LabelRecord label;
  TitleTable titles;
};

}  // namespace cassette
