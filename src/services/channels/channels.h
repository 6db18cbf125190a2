#pragma once

#include <functional>
#include <list>
#include <optional>

#include "host/drives.h"
#include "host/end_requests.h"
#include "host/printer_ports.h"
#include "services/channels/channel.h"
#include "services/channels/printers.h"
#include "services/runtime/run_error.h"
#include "services/values/text.h"

namespace cassette {

class Console;

// Numbered channels 1 to 127 on disk files and devices, and the printer
// channel, always open for output on printer 1. Reading a file and waiting
// for a printer end the run when the host asks it to end.
class Channels {
 public:
  Channels(Drives& drives, PrinterPorts& printers, Console& console, EndRequests& end_requests);

  // Once at start: resets the printers the machine has.
  void init_printer_channel();

  // Each operation a step of the program calls reports its errors at that step.
  void open_for_output(int n, const Text& name, StepSite step = StepSite::here());
  void open_for_input(int n, const Text& name, StepSite step = StepSite::here());
  void write_line(int n, const Text& text, StepSite step = StepSite::here());
  Text read_text_field(int n, StepSite step = StepSite::here());
  void close_channel(int n, StepSite step = StepSite::here());
  // At every end of the run, most recently opened first, and then the
  // printer channel, whose open print jobs are ended. A failure does not stop
  // the closing of the channels after it; the first one is returned, for the
  // end to report unless the run is already ending with a report.
  std::optional<RunError> close_all_channels();

  void printer_write(const Text& text, StepSite step = StepSite::here());
  void printer_end_line(StepSite step = StepSite::here());
  void printer_tab_to(int n, StepSite step = StepSite::here());
  // One copy of a printout on the printer channel (see Printers::send_copy).
  void printer_copy(PrinterCopy& copy, const std::function<void()>& emit);

  // Passes on the printer bytes that the host holds back, raising the error
  // of a port that fails: after the job prefix and after the copies of a
  // print request, and at every end. Not after each printer statement: a
  // target written in blocks would take a write for every few bytes, and a
  // real printer takes each byte as it is sent and reports its flags at that
  // byte's step anyway. A line written to a printer's numbered channel is
  // passed on at once.
  void flush_printers();
  // Before every wait for a key and every pause: the printers' held-back
  // bytes are passed on and the print jobs that are complete are ended.
  // Both report a failure at the step that sent the port's last byte.
  void before_user_wait();

 private:
  using ChannelList = std::list<Channel>;

  void open(int n, const Text& name, Direction direction);
  void close(int n);
  void create_file(Channel& channel, const FileIdentity& file);
  void open_file(Channel& channel, const FileIdentity& file);
  ChannelList::iterator find(int n);
  // Raises a failure to write; after "Disk full" the file is closed and the
  // channel gone first.
  [[noreturn]] void fail_write(ChannelList::iterator channel, DriveStatus status);

  Drives& drives_;
  Console& console_;
  EndRequests& end_requests_;
  Printers printers_;
  // The most recently opened first.
  ChannelList open_;
};

}  // namespace cassette
