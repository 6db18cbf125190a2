#pragma once

#include <functional>

#include "labelfile/label_record.h"
#include "services/channels/channels.h"

namespace cassette {

// The label file: ten lines in the order name, label lines 1 to 6, bottom
// lines 1 and 2, side, written and read on an open channel.

// The channels the program opens a label file on: the label entry writes it
// on channel 1, the print request reads it on channel 2.
inline constexpr int label_writing_channel = 1;
inline constexpr int label_reading_channel = 2;

// A line as the file holds it, so that it reads back as one value. A comma
// would end the value early and a double quote at its start would make it a
// quoted one: such a line is written inside double quotes, which keep its
// comma and its blanks. It cannot hold a double quote there, so in such a
// line each double quote becomes an apostrophe, which keeps its length and
// so its centring. Every other line is written as it is.
Text stored_line(const Text& line);
// Whether stored_line changes a double quote of the line.
bool stored_line_changes_quotes(const Text& line);

void write_name_line(Channels& channels, int channel, const LabelRecord& label);
void write_label_lines(Channels& channels, int channel, const LabelRecord& label);
// The bottom lines and the side.
void write_closing_lines(Channels& channels, int channel, const LabelRecord& label);

enum class LabelField { name, label_line, bottom_line, side };

// Reads the ten values in file order. Each goes through `accept` as soon as
// it is read, and what that returns is stored in its place in `label`.
void read_label_values(Channels& channels, int channel, LabelRecord& label,
                       const std::function<Text(LabelField, Text)>& accept);

}  // namespace cassette
