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
//   job_prefix.prn  what it receives for a request of no copies: the job
//                prefix alone
std::string golden_file(std::string_view name);

// The bytes and zero filler up to a whole record.
std::string padded_record(std::string bytes);

// A file as the program writes these bytes: the end mark after them, and the
// last record filled up with what the record before it held at the same
// places (zeros in a file of one record).
std::string written_file(const std::string& bytes);

// A label file of these lines as the program writes it: each line and CR LF,
// as written_file.
std::string label_file(const std::vector<std::string>& lines);

}  // namespace cassette::testing
