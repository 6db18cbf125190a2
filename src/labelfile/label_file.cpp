#include "labelfile/label_file.h"

namespace cassette {

void write_name_line(Channels& channels, int channel, const LabelRecord& label) {
  channels.write_line(channel, label.name);
}

void write_label_lines(Channels& channels, int channel, const LabelRecord& label) {
  for (const Text& line : label.lines) {
    channels.write_line(channel, line);
  }
}

void write_closing_lines(Channels& channels, int channel, const LabelRecord& label) {
  for (const Text& line : label.bottom_lines) {
    channels.write_line(channel, line);
  }
  channels.write_line(channel, label.side);
}

void read_label_values(Channels& channels, int channel, LabelRecord& label,
                       const std::function<Text(LabelField, Text)>& accept) {
  const auto read = [&](LabelField field, Text& value) {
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
