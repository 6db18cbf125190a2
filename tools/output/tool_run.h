// What every tool does at its edges: one line on standard error for what went wrong, the
// exit status that says what kind of failure it was, and no half-written file on a signal.
#pragma once

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string_view>

namespace cassette::output {

inline constexpr int exit_done = 0;
inline constexpr int exit_failed = 1;  // a ToolError, or memory ran out
inline constexpr int exit_usage = 2;   // a UsageError

// A command line that cannot be run; the message says what is wrong with it.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "PROGRAM: message" on standard error (or `out`), its control characters made visible.
void report(std::ostream& out, std::string_view program, std::string_view message);
void report(std::string_view program, std::string_view message);

// Runs the tool's work after setting up the cleanup on signals, and turns its errors into
// their line and exit status; a usage error also points to --help. What the work wrote on
// standard output is flushed at its end: a write there that fails is a ToolError too.
int run_tool(std::string_view program, const std::function<void()>& work);

}  // namespace cassette::output
