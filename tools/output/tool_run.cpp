#include "output/tool_run.h"

#include <iostream>
#include <new>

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

int run_tool(std::string_view program, const std::function<void()>& work) {
  end_cleanly_on_signals();
  try {
    work();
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
