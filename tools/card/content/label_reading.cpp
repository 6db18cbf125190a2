/*
 * Runs the program's own field reader over one file, offered to it as a drive that holds just that
 * file. A problem with the drive is raised before the program is built, and a failure during the
 * run comes back in its RunEnd; both become a ToolError that names the path.
 */
#include "card/content/label_reading.h"

#include "app/wired_program.h"
#include "labelfile/label_file.h"
#include "output/tool_error.h"
#include "platform/linux/one_file_drive.h"

namespace cassette::card {

LabelRecord read_label(const std::string& path) {
  OneFileMachine machine(path);
  if (const auto& problem = machine.drive.problem()) {
    throw output::ToolError("cannot read '" + path + "': " + *problem);
  }
  WiredProgram program(machine.parts());
  LabelRecord label;
  const RunEnd end = program.carry_out([&] {
    program.channels.open_for_input(label_reading_channel, "LABEL");
    read_label_values(program.channels, label_reading_channel, label,
                      [](LabelField, Text value) { return value; });
    program.channels.close_channel(label_reading_channel);
  });
  // Checked before the label is returned, because a run that failed may have stopped part-way
  // through its fields.
  if (end.failure) {
    const RunError& error = *end.failure;
    const std::string reason(error_message(error.code));
    throw output::ToolError(error.code == error_code::input_past_end
                                ? "'" + path + "' is not a whole label file: " + reason
                                : "cannot read '" + path + "': " + reason);
  }
  return label;
}

}  // namespace cassette::card
