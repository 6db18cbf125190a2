/*
 * Checks, writes and prints label files through drives and channels the class only borrows. Each
 * method turns a RunError into a reported problem and a false result, so callers need no handler
 * for it. After a failure, write and print close all channels, so none stays open for the next
 * call.
 */
#include "make/writing/label_files.h"

#include "labelfile/label_file.h"
#include "platform/codec/pc_charset.h"
#include "printing/label_print.h"
#include "services/channels/file_name.h"

namespace cassette::make {

namespace {

constexpr int label_channel = 1;

}  // namespace

bool LabelFiles::check_absent(const Text& path) {
  try {
    const OpenResult opened = drives_.open(resolve_name(path).file);
    // Only a missing file passes silently; other failed statuses fall through to the final true.
    if (opened.status == DriveStatus::not_found) {
      return true;
    }
    if (opened.status == DriveStatus::ok) {
      // The open was just a probe, so its handle is given back before the problem is reported.
      drives_.close(opened.handle);
      diagnostics_.problem(pc_to_utf8(path), "the file exists (--force replaces it)");
      return false;
    }
  } catch (const RunError& error) {
    diagnostics_.problem(pc_to_utf8(path), error_message(error.code));
    return false;
  }
  // A drive that cannot be read is told when the file is written.
  return true;
}

bool LabelFiles::write(const Text& path, const LabelRecord& label) {
  try {
    channels_.open_for_output(label_channel, path);
    write_name_line(channels_, label_channel, label);
    write_label_lines(channels_, label_channel, label);
    write_closing_lines(channels_, label_channel, label);
    // Closing inside the try makes a RunError raised here count as a failed write.
    channels_.close_channel(label_channel);
    return true;
  } catch (const RunError& error) {
    diagnostics_.problem(pc_to_utf8(path), error_message(error.code));
  }
  // A file cut short keeps what was written, as the program leaves it.
  static_cast<void>(channels_.close_all_channels());
  return false;
}

bool LabelFiles::print(const std::vector<Text>& paths, int copies, int port) {
  const std::string printer = "printer port " + std::to_string(port);
  try {
    for (const Text& path : paths) {
      // A fresh record for each path keeps one file's label from carrying over to the next.
      LabelRecord label;
      begin_print_request(channels_);
      print_label_copies(end_requests_, channels_, path, integer_to_number(copies), label);
      // The program waits for the next menu choice here, which ends the job.
      channels_.before_user_wait();
    }
  } catch (const RunError& error) {
    static_cast<void>(channels_.close_all_channels());
    diagnostics_.problem(printer, error_message(error.code));
    return false;
  } catch (const BreakStop&) {
    static_cast<void>(channels_.close_all_channels());
    diagnostics_.problem(printer, "printing was interrupted");
    return false;
  }
  // Closing can still fail after the last job, so its result decides success too.
  if (const auto failure = channels_.close_all_channels()) {
    diagnostics_.problem(printer, error_message(failure->code));
    return false;
  }
  return true;
}

}  // namespace cassette::make
