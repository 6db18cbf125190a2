// The files a tool reads on every run from where its user keeps them (sheets of labels, card
// layouts): only a regular file is read, opened without waiting, so that a FIFO never holds the
// run up, and only up to a bound, so that a link to /dev/zero or a huge file costs nothing.
#pragma once

#include <cstddef>
#include <string>

namespace cassette::output {

struct RegularFileText {
  enum class Outcome { read, cannot_open, not_regular, too_large };
  Outcome outcome = Outcome::cannot_open;
  int error = 0;     // the errno of an open that failed
  std::string text;  // what was read: never more than the file held when it was looked at
};

// The text of the regular file at path, when it holds at most max_bytes.
RegularFileText read_regular_file(const std::string& path, std::size_t max_bytes);

// Why the file was not read, as "it is not a regular file"; for max_bytes of whole MiB.
std::string why_not_read(const RegularFileText& file, std::size_t max_bytes);

}  // namespace cassette::output
