#pragma once

#include "services/values/text.h"

namespace cassette {

class Console;
class Drives;
class PrinterPorts;

// Numbered channels 1 to 127 on disk files and devices, and the printer
// channel, always open for output on printer 1.
class Channels {
 public:
  Channels(Drives& drives, PrinterPorts& printers, Console& console);

  // Once at start: resets the printers the machine has.
  void init_printer_channel();

  void open_for_output(int n, const Text& name);
  void open_for_input(int n, const Text& name);
  void write_line(int n, const Text& text);
  Text read_text_field(int n);
  void close_channel(int n);
  // At every end of the run, most recently opened first; a failure here is
  // not reported again.
  void close_all_channels();

  void printer_write(const Text& text);
  void printer_end_line();
  void printer_tab_to(int n);
};

}  // namespace cassette
