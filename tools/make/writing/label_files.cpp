#include "make/writing/label_files.h"

#include <algorithm>

#include "labelfile/label_file.h"
#include "platform/codec/pc_charset.h"
#include "printing/label_print.h"
#include "services/channels/drive_failure.h"
#include "services/channels/file_name.h"

namespace cassette::make {

bool LabelFiles::name_free(const Text& path, bool replace) {
  try {
    const FileStaging::Look look = staging_.look_at(resolve_name(path).file);
    // A drive that cannot be looked at is told when the file is written.
    if (look.status == DriveStatus::ok &&
        (look.holder == NameHolder::not_a_file || (look.holder == NameHolder::file && !replace))) {
      tell_in_the_way(path, look.holder);
      return false;
    }
  } catch (const RunError& error) {
    diagnostics_.problem(pc_to_utf8(path), error_message(error.code));
    return false;
  }
  return true;
}

void LabelFiles::tell_in_the_way(const Text& path, NameHolder holder) {
  diagnostics_.problem(pc_to_utf8(path), holder == NameHolder::file
                                             ? "the file exists (--force replaces it)"
                                             : "not a file, which is never replaced");
}

bool LabelFiles::write(const std::vector<PlannedLabel>& labels, bool replace) {
  bool free = true;
  for (const PlannedLabel& label : labels) {
    free = name_free(label.path, replace) && free;
  }
  if (!free) {
    return false;
  }
  Channels& channels = program_.channels;
  Text writing;
  const RunEnd end = program_.carry_out([&] {
    for (const PlannedLabel& label : labels) {
      writing = label.path;
      channels.open_for_output(label_writing_channel, label.path);
      write_name_line(channels, label_writing_channel, label.label);
      write_label_lines(channels, label_writing_channel, label.label);
      write_closing_lines(channels, label_writing_channel, label.label);
      channels.close_channel(label_writing_channel);
    }
  });
  if (end.failure || end.way != RunEnd::Way::normal) {
    staging_.discard();
    diagnostics_.problem(pc_to_utf8(writing), end.failure ? error_message(end.failure->code)
                                                          : "writing was interrupted");
    return false;
  }
  const FileStaging::Commit commit = staging_.commit(replace);
  if (commit.done()) {
    return true;
  }
  const auto failed = std::ranges::find_if(labels, [&](const PlannedLabel& label) {
    return resolve_name(label.path).file == commit.file;
  });
  const Text& path = failed != labels.end() ? failed->path : writing;
  if (commit.in_the_way != NameHolder::nothing) {
    tell_in_the_way(path, commit.in_the_way);
  } else {
    diagnostics_.problem(pc_to_utf8(path), error_message(drive_error_code(commit.status)));
  }
  return false;
}

bool LabelFiles::print(const std::vector<Text>& paths, int copies, int port) {
  Channels& channels = program_.channels;
  const RunEnd end = program_.carry_out([&] {
    for (const Text& path : paths) {
      LabelRecord label;
      begin_print_request(channels);
      print_label_copies(program_.state.end_requests, channels, path, integer_to_number(copies),
                         label);
      // The program waits for the next menu choice here, which ends the job.
      channels.before_user_wait();
    }
  });
  const std::string printer = "printer port " + std::to_string(port);
  if (end.way == RunEnd::Way::break_stop) {
    diagnostics_.problem(printer, "printing was interrupted");
  } else if (end.failure) {
    diagnostics_.problem(printer, error_message(end.failure->code));
  }
  return end.way == RunEnd::Way::normal && !end.failure;
}

}  // namespace cassette::make
