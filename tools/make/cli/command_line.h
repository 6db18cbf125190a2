#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "make/plan/make_options.h"

namespace cassette::make {

// What the command line asks: labels made with the options, or an answer
// (help or version) for standard output.
struct CommandLine {
  std::optional<MakeOptions> options;
  std::string answer;
};

// The arguments after the program's name; an output::UsageError for a
// command line that cannot be run.
CommandLine parse_command_line(std::span<const std::string_view> arguments);

}  // namespace cassette::make
