#pragma once

// The reference files in tests/golden, made by the real program and read by
// every test that needs them, and label files made to measure.

#include <string>
#include <string_view>
#include <vector>

namespace cassette::testing {

// The bytes of tests/golden/`name`; throws when it cannot be read.
//   mixtape.lbl  the MIXTAPE label as the label entry saves it: titles Alpha
//                and Beta, side A, bottom lines LIVE and an empty one
//   mixtape.prn  what the printer receives for one print request of one copy
//                of it: the job prefix, then the copy
std::string golden_file(std::string_view name);

// The bytes and zero filler up to a whole record.
std::string padded_record(std::string bytes);

// A label file of these lines as the program writes a file of one record:
// each line and CR LF, the end mark, zero filler.
std::string label_file(const std::vector<std::string>& lines);

}  // namespace cassette::testing
