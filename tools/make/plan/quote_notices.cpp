/*
 * Tests each text of a label, in the order of its file, for quotes that storing would change, and
 * gives a notice per such line. The test takes the PC text; only the message is turned into UTF-8.
 */
#include "make/plan/quote_notices.h"

#include "labelfile/label_file.h"
#include "make/plan/label_lines.h"
#include "platform/codec/pc_charset.h"

namespace cassette::make {

void tell_changed_quotes(const Text& path, const LabelRecord& label,
                         output::Diagnostics& diagnostics) {
  for (const Text* line : label_lines(label)) {
    if (stored_line_changes_quotes(*line)) {
      diagnostics.notice(pc_to_utf8(path),
                         "\"" + pc_to_utf8(*line) +
                             "\" is stored with apostrophes for its "
                             "double quotes, since the line holds a comma or begins with one");
    }
  }
}

}  // namespace cassette::make
