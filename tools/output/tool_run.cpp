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

namespace {

// What the tool wrote on standard output has reached it: a full device or a closed pipe there
// fails the run like any other failed write.
void flush_standard_output() {
  errno = 0;
  if (!std::cout.flush() || std::fflush(stdout) != 0) {
    const int error = errno;
    throw ToolError("cannot write to standard output" +
                    (error != 0 ? ": " + std::string(std::strerror(error)) : std::string()));
  }
}

}  // namespace

void report(std::string_view program, std::string_view message) {
  // Names, values and texts of files from outside are in messages: none of them may act on the
  // terminal.
  std::cerr << program << ": " << visible_text(message) << '\n';
}

int run_tool(std::string_view program, const std::function<void()>& work) {
  end_cleanly_on_signals();
  try {
    work();
    flush_standard_output();
    return exit_done;
  } catch (const UsageError& error) {
    report(program, error.what());
    std::cerr << "Try '" << program << " --help'.\n";
    return exit_usage;
  } catch (const ToolError& error) {
    report(program, error.what());
  } catch (const std::bad_alloc&) {
    report(program, "out of memory");
  }
  return exit_failed;
}

}  // namespace cassette::output
