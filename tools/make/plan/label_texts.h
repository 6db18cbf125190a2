#pragma once

#include <string>

#include "make/plan/fair_cuts.h"
#include "make/plan/pc_text.h"
#include "make/sides/title_format.h"
#include "output/diagnostics.h"
#include "services/values/text.h"

namespace cassette::make {

// The label's texts made from the sources' UTF-8: in the PC character set,
// every change told, and fitted to their lines.
class LabelTexts {
 public:
  LabelTexts(output::Diagnostics& diagnostics, bool shorten, PcTranscoder::Letters letters)
      : diagnostics_(diagnostics), shorten_(shorten), transcoder_(letters) {}

  // The PC text of a UTF-8 text, told when characters were changed.
  Text pc_text(const std::string& utf8, const std::string& where);
  // The PC text of a formatted title in the parts that a fair cut treats apart, told as one.
  TitleParts pc_title(const FormattedTitle& title, const std::string& where);
  // The line as given, in the PC set and fitted; a problem when it does not.
  Text fitted_line(const std::string& utf8, int longest, const std::string& what);

 private:
  output::Diagnostics& diagnostics_;
  bool shorten_;
  PcTranscoder transcoder_;
};

}  // namespace cassette::make
