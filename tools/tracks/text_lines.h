#pragma once

#include <istream>
#include <optional>
#include <string>
#include <string_view>

#include "output/diagnostics.h"

namespace cassette::tracks {

// One line of a text source in UTF-8, without its line end, with its number
// from 1.
struct SourceLine {
  int number;
  std::string text;
};

// The lines of a text source as they are read, a block at a time: lines end
// with LF, CR LF or CR; a UTF-8 byte order mark at the start is dropped; a
// source whose first block is not UTF-8 is read as Windows-1252, which is
// told once.
class TextLines {
 public:
  TextLines(std::istream& in, std::string source, output::Diagnostics& diagnostics);

  // Whether the source is text: its first block is UTF-8 or Windows-1252 and
  // holds no control character but the tab and line ends.
  bool is_text() const { return is_text_; }
  // The first block, for telling what kind of list it is.
  std::string_view start() const { return start_; }
  // The next line; nothing at the end. A line that is not UTF-8 is told and
  // passed over; one with control characters in it, or longer than any line
  // of a list, is told and ends the reading.
  std::optional<SourceLine> next();
  // "source:12" for messages about a line.
  std::string where(int number) const;
  const std::string& source() const { return source_; }
  // Whether every line so far was read as text, none of them told.
  bool all_read() const { return all_read_; }

 private:
  bool refill();
  std::optional<std::string> raw_line(bool& too_long);

  std::istream& in_;
  std::string source_;
  output::Diagnostics& diagnostics_;
  std::string start_;
  std::string buffer_;
  std::size_t position_ = 0;
  bool is_text_ = false;
  bool windows_1252_ = false;
  bool after_return_ = false;
  bool ended_ = false;
  bool all_read_ = true;
  int number_ = 0;
};

}  // namespace cassette::tracks
