// The program's entry: the Linux host wired to the program, one run, and the
// terminal given back on every way out.

#include <cstdio>
#include <exception>
#include <span>

#include "app/command_line.h"
#include "app/wired_program.h"
#include "platform/linux/linux_machine.h"
#include "platform/linux/terminal.h"

int main(int argc, char* argv[]) {
  using namespace cassette;
  if (const auto answer = answer_command_line(std::span<const char* const>(argv + 1, argc - 1))) {
    std::FILE* stream = answer->to_standard_error ? stderr : stdout;
    const bool written = std::fputs(answer->text.c_str(), stream) >= 0 && std::fflush(stream) == 0;
    return written ? answer->exit_status : 1;
  }
  try {
    LinuxMachine machine;
    Terminal terminal(machine.signals);
    WiredProgram program({terminal.display(), terminal.keyboard(), terminal.speaker(),
                          terminal.clock(), terminal.end_requests(), machine.drives,
                          machine.printers});
    // A fault of the program's own is told once the terminal is given back.
    const auto internal_error = [&terminal](const char* what) {
      terminal.restore();
      std::fprintf(stderr, "cassette-label: internal error: %s\n", what);
      return 70;  // EX_SOFTWARE
    };
    int status = 0;
    try {
      status = program.run();
    } catch (const std::exception& failure) {
      return internal_error(failure.what());
    } catch (...) {
      return internal_error("unknown exception");
    }
    terminal.restore();
    // Never drawn over the screen: the spoolers' messages come after it.
    std::fputs(machine.printers.spooler_messages().c_str(), stderr);
    return status;
  } catch (const std::exception& failure) {
    // Only the host itself can fail here, before the program has a screen.
    std::fprintf(stderr, "cassette-label: %s\n", failure.what());
    return 1;
  }
}
