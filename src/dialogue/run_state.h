#pragma once

#include "labelfile/label_record.h"
#include "labelfile/title_table.h"
#include "services/channels/channels.h"
#include "services/console/console.h"

namespace cassette {

// The program-wide storage of one run, passed explicitly to every dialogue.
struct RunState {
  Console& console;
  Channels& channels;
  LabelRecord label;
  TitleTable titles;
};

}  // namespace cassette
