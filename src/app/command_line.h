#pragma once

#include <optional>
#include <span>
#include <string>

namespace cassette {

// What the program answers, before it takes the terminal, to arguments that
// ask for something: the text, the stream it goes to, and the exit status.
struct CommandLineAnswer {
  bool to_standard_error;
  std::string text;
  int exit_status;
};

// The exit status of a command line that the program does not take.
inline constexpr int bad_command_line_status = 2;

// The arguments after the program's name. None: no answer, the program runs.
// "--help" or "--version" alone: their text on standard output, status 0.
// Anything else: one line on standard error and bad_command_line_status.
std::optional<CommandLineAnswer> answer_command_line(std::span<const char* const> arguments);

}  // namespace cassette
