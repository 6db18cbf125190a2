/*
 * Turns a label into lines on a channel and back. The three writers must be called in the order
 * name, label lines, closing lines, because the reader fills the fields by position alone. Each
 * written line first passes through stored_line; reading has no reverse step, so a replaced double
 * quote comes back as an apostrophe.
 */
#include "labelfile/label_file.h"

#include <algorithm>

namespace cassette {

namespace {

constexpr char quote = '"';

bool needs_quotes(const Text& line) {
  // The reader passes over blanks and TABs before a value.
  const auto first = line.find_first_not_of(" \t");
  return line.find(',') != Text::npos || (first != Text::npos && line[first] == quote);
}

void write_stored(Channels& channels, int channel, const Text& line) {
  channels.write_line(channel, stored_line(line));
}

}  // namespace

bool stored_line_changes_quotes(const Text& line) {
  return needs_quotes(line) && line.find(quote) != Text::npos;
}

Text stored_line(const Text& line) {
  if (!needs_quotes(line)) {
    return line;
  }
  Text kept = line;
  std::ranges::replace(kept, quote, '\'');
  // Without a comma the only trouble was the leading double quote, now an apostrophe, so "A" mix
  // goes out bare as 'A' mix, while "A", B becomes "'A', B".
  return kept.find(',') == Text::npos ? kept : quote + kept + quote;
}

void write_name_line(Channels& channels, int channel, const LabelRecord& label) {
  write_stored(channels, channel, label.name);
}

void write_label_lines(Channels& channels, int channel, const LabelRecord& label) {
  for (const Text& line : label.lines) {
    write_stored(channels, channel, line);
  }
}

void write_closing_lines(Channels& channels, int channel, const LabelRecord& label) {
  for (const Text& line : label.bottom_lines) {
    write_stored(channels, channel, line);
  }
  write_stored(channels, channel, label.side);
}

void read_label_values(Channels& channels, int channel, LabelRecord& label,
                       const std::function<Text(LabelField, Text)>& accept) {
  const auto read = [&](LabelField field, Text& value) {
    // The field keeps its old text until accept returns.
    value = accept(field, channels.read_text_field(channel));
  };
  read(LabelField::name, label.name);
  for (Text& line : label.lines) {
    read(LabelField::label_line, line);
  }
  for (Text& line : label.bottom_lines) {
    read(LabelField::bottom_line, line);
  }
  read(LabelField::side, label.side);
}

}  // namespace cassette
