#include "output/tool_run.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <new>
#include <string>

#include "output/interruption.h"
#include "output/tool_error.h"
#include "platform/codec/visible_text.h"

namespace cassette::output {

void report(std::ostream& out, std::string_view program, std::string_view message) {
  // Names, values and texts of files from outside are in messages: none of them may act on the
  // terminal.
  out << program << ": " << visible_text(message) << '\n';
}

void report(std::string_view program, std::string_view message) {
  report(std::cerr, program, message);
}

void flush_standard_output(std::ostream& out) {
  errno = 0;
  if (!out.flush() || (&out == &std::cout && std::fflush(stdout) != 0)) {
    const int error = errno;
    throw ToolError("cannot write to standard output" +
                    (error != 0 ? ": " + std::string(std::strerror(error)) : std::string()));
  }
}

int run_tool(std::string_view program, OnSignals on_signals, const std::function<int()>& work) {
  if (on_signals == OnSignals::remove_unfinished_file) {
    end_cleanly_on_signals();
  }
  try {
    const int status = work();
    flush_standard_output(std::cout);
    return status;
  } catch (const UsageError& error) {
    report(program, std::string(error.what()) + " (see --help)");
    return exit_usage;
  } catch (const std::bad_alloc&) {
    report(program, "out of memory");
  } catch (const std::exception& failure) {
    // A ToolError, or any other failure: its message says what went wrong.
    report(program, failure.what());
  }
  return exit_failed;
}

}  // namespace cassette::output
