/*
 * Turns the command line into a ready answer, or into none when the program should simply run. It
 * prints nothing itself: the text, the stream and the exit status go back to main, which writes
 * them before any terminal is set up.
 */
#include "app/command_line.h"

#include <string_view>

#include "platform/codec/visible_text.h"

namespace cassette {

namespace {

// The exit statuses told here are set elsewhere: 0 in run_to_end, 1 and 70 in main, 2 in
// bad_command_line_status. A change there needs one here too.
constexpr std::string_view usage =
    "Usage: cassette-label [--help | --version]\n"
    "\n"
    "Composes labels for audio cassettes on a 25x80 PC colour text screen in this\n"
    "terminal, saves each as a small .lbl file and prints it on pin-feed label\n"
    "stock through an Epson MX-80 compatible printer. The program itself takes no\n"
    "arguments; everything is asked on the screen.\n"
    "\n"
    "Files:\n"
    "  label files      NAME.lbl in the working directory, or in a drive's directory\n"
    "                   for a name typed as A:NAME\n"
    "  lpt1.prn         in the working directory: what is printed on port 1 when\n"
    "                   CASSETTE_LABEL_LPT1 is unset and there is no /dev/lp0\n"
    "\n"
    "Environment:\n"
    "  CASSETTE_LABEL_DRIVE_A ... CASSETTE_LABEL_DRIVE_Y\n"
    "                   the directory of drive A to Y\n"
    "  CASSETTE_LABEL_LPT1, CASSETTE_LABEL_LPT2, CASSETTE_LABEL_LPT3\n"
    "                   printer port 1 to 3: a device (/dev/usb/lp0), '|command'\n"
    "                   for a spooler (e.g. '|lp -d QUEUE -o raw'), any other path\n"
    "                   for a capture file; set but empty: no such port\n"
    "\n"
    "Exit status: 0 at every end of a run (error reports included), 1 when it\n"
    "cannot start, 2 for a bad command line, 70 for an internal failure.\n"
    "\n"
    "The full reference: man cassette-label, or before installing, in the source\n"
    "tree: man -l man/cassette-label.1\n";

// CASSETTE_VERSION must be a string literal, because it is joined to its neighbours at compile
// time.
constexpr std::string_view version = "cassette-label " CASSETTE_VERSION "\n";

}  // namespace

std::optional<CommandLineAnswer> answer_command_line(std::span<const char* const> arguments) {
  if (arguments.empty()) {
    return std::nullopt;
  }
  // As a string_view, the == below compares characters; on the bare pointers it would compare
  // addresses.
  const std::string_view first = arguments[0];
  if (arguments.size() == 1 && first == "--help") {
    return CommandLineAnswer{false, std::string(usage), 0};
  }
  if (arguments.size() == 1 && first == "--version") {
    return CommandLineAnswer{false, std::string(version), 0};
  }
  // A known option that gets this far has something after it, since alone it was answered above,
  // so arguments[1] exists. "--help x" and "x --help" both report x.
  const bool first_is_known = first == "--help" || first == "--version";
  const std::string_view wrong = first_is_known ? arguments[1] : first;
  return CommandLineAnswer{true,
                           "cassette-label: unknown argument '" + visible_text(wrong) +
                               "' (the program takes none; see cassette-label --help)\n",
                           bad_command_line_status};
}

}  // namespace cassette
