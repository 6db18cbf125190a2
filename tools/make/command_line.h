#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "make/tape_sides.h"

namespace cassette::make {

// Where the label files go: the working directory, a directory of the host,
// or a drive as the program names it ("A:"), perhaps with the file's name
// ("A:MIX").
struct OutputPlace {
  std::optional<std::string> directory;
  std::string drive;  // "A:", or empty for the current drive
  std::string name;   // empty: made from the cassette name
};

struct MakeOptions {
  std::vector<std::string> sources;
  std::optional<std::string> name;
  std::optional<std::string> title_format;
  std::optional<std::string> side;
  std::vector<std::string> bottom_lines;
  std::optional<TapeLength> tape;
  bool summary = false;
  OutputPlace output;
  bool force = false;
  bool shorten = false;
  // Copies to print of each label written; none: nothing is printed.
  std::optional<int> copies;
  int port = 1;
};

// What the command line asks: labels made with the options, or an answer
// (help, version, or a usage error) to give and the exit status after it.
struct CommandLine {
  std::optional<MakeOptions> options;
  std::string answer;
  bool to_standard_error = false;
  int exit_status = 0;
};

inline constexpr int exit_made = 0;
inline constexpr int exit_failed = 1;
inline constexpr int exit_usage = 2;

// The arguments after the program's name.
CommandLine parse_command_line(std::span<const std::string_view> arguments);

}  // namespace cassette::make
