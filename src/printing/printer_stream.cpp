#include "printing/printer_stream.h"

#include "services/channels/channels.h"

namespace cassette {

namespace {

constexpr int escape = 0x1B;
constexpr int condensed_on = 0x0F;
constexpr int form_feed = 0x0C;
constexpr int form_length_lines = 11;
constexpr int label_line_spacing = 18;  // in 1/216 inch
constexpr int superscript = 0;
constexpr int subscript = 1;

// A command goes out as separate items (ESC, its letter, its parameter), each
// fitted to the printer line on its own, so that its letter counts towards
// the line's 80 columns like any printed character.
void send_command(Channels& channels, const char* letter) {
  channels.printer_write(char_text(escape));
  channels.printer_write(letter);
}

void send_command(Channels& channels, const char* letter, int parameter) {
  send_command(channels, letter);
  channels.printer_write(char_text(parameter));
}

void write_printer_line(Channels& channels, const Text& text) {
  channels.printer_write(text);
  channels.printer_end_line();
}

}  // namespace

void send_job_prefix(Channels& channels) {
  send_command(channels, "C", form_length_lines);
}

void emit_label(Channels& channels, const LabelRecord& label) {
  send_command(channels, "3", label_line_spacing);
  send_command(channels, "E");
  channels.printer_write(label.name);
  send_command(channels, "F");
  channels.printer_write(char_text(condensed_on));
  // The line end follows ESC S directly, so its CR is the command's
  // parameter; every label printed so far came out this way, so it stays.
  send_command(channels, "S");
  channels.printer_end_line();

  for (const Text& line : label.lines) {
    write_printer_line(channels, line);
  }

  send_command(channels, "2");
  send_command(channels, "E");
  write_printer_line(channels, "SIDE");
  channels.printer_tab_to(3);
  channels.printer_write(label.side);
  send_command(channels, "F");
  channels.printer_end_line();

  channels.printer_write(char_text(condensed_on));
  send_command(channels, "S", subscript);
  channels.printer_end_line();
  channels.printer_end_line();

  write_printer_line(channels, label.bottom_lines[0]);
  send_command(channels, "S", superscript);
  write_printer_line(channels, label.bottom_lines[1]);
  channels.printer_write(char_text(form_feed));
}

}  // namespace cassette
