#include "make/plan/quote_notices.h"

#include <vector>

#include "labelfile/label_file.h"
#include "platform/codec/pc_charset.h"

namespace cassette::make {

void tell_changed_quotes(const Text& path, const LabelRecord& label,
                         output::Diagnostics& diagnostics) {
  std::vector<const Text*> lines = {&label.name};
  for (const Text& line : label.lines) {
    lines.push_back(&line);
  }
  for (const Text& line : label.bottom_lines) {
    lines.push_back(&line);
  }
  lines.push_back(&label.side);
  for (const Text* line : lines) {
    if (stored_line_changes_quotes(*line)) {
      diagnostics.notice(pc_to_utf8(path),
                         "\"" + pc_to_utf8(*line) +
                             "\" is stored with apostrophes for its "
                             "double quotes, since the line holds a comma or begins with one");
    }
  }
}

}  // namespace cassette::make
