/*
 * Turns the program's arguments into options ready to run or a text to print, and throws
 * UsageError for a command line it refuses. One pass sorts the arguments into sources and options;
 * an option is looked up in a table that says whether it takes a value, then stored by take_value
 * or take_flag in one shared MakeOptions. A value is checked on its own as it is read, while
 * checks that compare options wait until the pass is over, since options may come in any order. A
 * request for help or the version ends the pass at once and skips those later checks.
 */
#include "make/cli/command_line.h"

#include <algorithm>
#include <array>

#include "labelfile/label_record.h"
#include "make/plan/label_path.h"
#include "make/sides/side_fields.h"
#include "make/sides/side_plan.h"
#include "make/sides/title_format.h"
#include "output/tool_run.h"
#include "output/whole_number.h"
#include "printing/label_print.h"

namespace cassette::make {

namespace {

using output::UsageError;

constexpr int port_count = 3;

// Printed exactly as it stands. The limits and defaults in it are plain text, so a change to
// port_count or to the table of options has to be made here as well.
constexpr std::string_view help = R"(Usage: cassette-label-make [OPTION]... SOURCE...
Write cassette label files (.lbl) for cassette-label from a list of titles.

Each SOURCE is a text file with one title a line (a duration such as 3:45 may
stand before or after it, separated by a TAB), an M3U or M3U8 playlist, a CUE
sheet, an audio file (MP3, FLAC, Ogg Vorbis, Opus, M4A, WAV), a directory of
audio files, or - for a text list on standard input.

      --name TEXT          the cassette name (default: the album, or the name
                             of the first source)
      --title-format FMT   what each title shows, from {title}, {artist},
                             {duration} and {track} (default: {title}, or
                             {artist} - {title} when the artists differ)
      --side TEXT          the side line (default: empty)
      --bottom TEXT        a bottom line; given twice, both. It may hold each
                             side's {artist}, {total} (running time) and
                             {tape} (C90 ...)
      --tape LENGTH        C46, C60, C90, C120 or a number of minutes: split
                             the tracks into side A and side B
      --split HOW          auto (side A while it fits the tape), sources (the
                             first source on side A, the second on side B)
                             or N (side B from track N+1)
      --summary            show each side's tracks, running time and time left
  -o, --output PLACE       a directory, or a drive such as A: or A:NAME
      --force              replace label files that exist
      --shorten            cut titles fairly until the label fits: first
                             what is in brackets, then the artists, then the
                             longest titles by their last words
      --ascii              store plain letters for the accented letters and
                             symbols of the PC character set, which an MX-80
                             prints as nothing or in italics
      --print COPIES       print COPIES of each label written
      --port N             the printer port to print on, 1 to 3 (default 1)
  -h, --help               show this help and end
  -V, --version            show the version and end

The exit status is 0 when every label file was written (and printed), 1 when a
source cannot be read, a label does not fit or a file cannot be written or
printed, and 2 for a command line that cannot be run.
)";

enum class Takes { nothing, value };

// A short_name of 0 means that the option has no letter.
struct OptionName {
  std::string_view long_name;
  char short_name;
  Takes takes;
};

// An option needs its row here and its own branch in take_value or take_flag, which compare the
// long names again. Only help and version are handled in parse_options itself.
constexpr std::array<OptionName, 15> known_options = {{
    {"--name", 0, Takes::value},
    {"--title-format", 0, Takes::value},
    {"--side", 0, Takes::value},
    {"--bottom", 0, Takes::value},
    {"--tape", 0, Takes::value},
    {"--split", 0, Takes::value},
    {"--summary", 0, Takes::nothing},
    {"--output", 'o', Takes::value},
    {"--force", 0, Takes::nothing},
    {"--shorten", 0, Takes::nothing},
    {"--ascii", 0, Takes::nothing},
    {"--print", 0, Takes::value},
    {"--port", 0, Takes::value},
    {"--help", 'h', Takes::nothing},
    {"--version", 'V', Takes::nothing},
}};

// The option an argument names, by its long name (with "=VALUE" perhaps) or
// its letter.
const OptionName& option_named(std::string_view name) {
  // The match is exact: no abbreviated long names, and a letter only as two characters. So -o is
  // found, while -oPLACE is an unknown option.
  const auto found = std::ranges::find_if(known_options, [&](const OptionName& option) {
    return name == option.long_name ||
           (name.size() == 2 && option.short_name != 0 && name[1] == option.short_name);
  });
  if (found == known_options.end()) {
    throw UsageError("unknown option " + std::string(name));
  }
  return *found;
}

// Both bounds are allowed values. Text that whole_number cannot read gets the same message as a
// number out of range.
int number_from(std::string_view option, std::string_view value, int lowest, int highest) {
  const std::optional<int> number = output::whole_number<int>(value);
  if (!number || *number < lowest || *number > highest) {
    throw UsageError(std::string(option) + ": '" + std::string(value) + "' is not a number from " +
                     std::to_string(lowest) + " to " + std::to_string(highest));
  }
  return *number;
}

OutputPlace output_place(std::string_view value) {
  OutputPlace place;
  // One letter from A to Y, or @, before a colon makes a drive, so Z: is taken as a directory. A
  // directory whose own name starts like a drive can be given as ./a:tapes, where the second
  // character is no colon.
  const bool drive = value.size() >= 2 && value[1] == ':' &&
                     ((value[0] >= 'A' && value[0] <= 'Y') ||
                      (value[0] >= 'a' && value[0] <= 'y') || value[0] == '@');
  if (!drive) {
    if (value.empty()) {
      throw UsageError("--output needs a directory or a drive");
    }
    place.directory = std::string(value);
    return place;
  }
  // A:MIX gives the drive "A:" and the name "MIX". A bare A: leaves the name empty, which passes
  // the check below because all_of holds for no characters.
  place.drive = std::string(value.substr(0, 2));
  place.name = std::string(value.substr(2));
  if (place.name.size() > longest_file_name ||
      !std::ranges::all_of(place.name, is_file_name_character)) {
    throw UsageError("--output " + std::string(value) +
                     ": a file name of at most 8 letters, digits, - and _");
  }
  return place;
}

// An option given again replaces its earlier value, except --bottom, which adds a line each time.
void take_value(MakeOptions& options, const OptionName& option, std::string_view value) {
  const std::string_view name = option.long_name;
  if (name == "--name") {
    options.name = std::string(value);
  } else if (name == "--title-format") {
    if (const auto problem = title_format_problem(value)) {
      throw UsageError("--title-format: " + *problem);
    }
    options.title_format = std::string(value);
  } else if (name == "--side") {
    options.side = std::string(value);
  } else if (name == "--bottom") {
    // Tested before the line is added, so the list never grows beyond bottom_line_count.
    if (options.bottom_lines.size() == bottom_line_count) {
      throw UsageError("--bottom: a label has two bottom lines");
    }
    options.bottom_lines.emplace_back(value);
  } else if (name == "--tape") {
    options.tape = parse_tape(value);
    if (!options.tape) {
      throw UsageError("--tape: '" + std::string(value) +
                       "' is not C46, C60, C90, C120 or a number of minutes");
    }
  } else if (name == "--split") {
    options.split = parse_split(value);
    if (!options.split) {
      throw UsageError("--split: '" + std::string(value) +
                       "' is not auto, sources or a number of tracks for side A");
    }
  } else if (name == "--output") {
    options.output = output_place(value);
  } else if (name == "--print") {
    // copy_count_limit itself is not allowed: the highest number of copies is one less.
    options.copies = number_from(name, value, 1, static_cast<int>(copy_count_limit) - 1);
  } else if (name == "--port") {
    options.port = number_from(name, value, 1, port_count);
  }
}

// The conditional chooses the member itself, which is then set to true. Any name not compared here
// sets shorten, so a new flag needs a comparison of its own.
void take_flag(MakeOptions& options, std::string_view name) {
  (name == "--summary" ? options.summary
   : name == "--force" ? options.force
   : name == "--ascii" ? options.ascii
                       : options.shorten) = true;
}

// The options that make the sides, checked together once they are all read.
void check_sides(const MakeOptions& options) {
  // Only names the option in the messages; when both are given, --tape is the one named.
  const std::string sides = options.tape ? "--tape" : "--split";
  if ((options.tape || options.split) && options.side) {
    throw UsageError("--side and " + sides + ": the sides are A and B");
  }
  // The side letter needs one of the 8 characters: MIXTAPE leaves room for it, MIXTAPES does not.
  // Equality is enough, as output_place has already refused longer names.
  if ((options.tape || options.split) && options.output.name.size() == longest_file_name) {
    throw UsageError("--output: with " + sides +
                     " the file name has at most 7 characters, then A or B");
  }
  if (const auto problem = side_options_problem(
          {options.sources, options.name, options.tape, options.split, options.title_format})) {
    throw UsageError(*problem);
  }
  // Checked here rather than in take_value because the answer depends on whether there is a tape
  // length, and --tape may come after --bottom.
  for (const std::string& bottom : options.bottom_lines) {
    if (const auto problem = side_text_problem(bottom, options.tape.has_value())) {
      throw UsageError("--bottom: " + *problem);
    }
  }
}

// For help or version the text goes into answer and the options come back incomplete and
// unchecked, so the caller must look at answer before using them.
MakeOptions parse_options(std::span<const std::string_view> arguments, CommandLine& answer) {
  MakeOptions options;
  bool options_ended = false;
  for (std::size_t next = 0; next < arguments.size(); ++next) {
    const std::string_view argument = arguments[next];
    // A lone - is a source, and so is everything after --, even an argument that starts with a
    // dash.
    if (options_ended || argument == "-" || !argument.starts_with('-')) {
      options.sources.emplace_back(argument);
      continue;
    }
    if (argument == "--") {
      options_ended = true;
      continue;
    }
    // Only the first = divides name from value: --name=A=B gives "A=B". Without one, find returns
    // npos and substr keeps the whole argument.
    const auto equals = argument.find('=');
    const OptionName& option = option_named(argument.substr(0, equals));
    // Order matters: a faulty option before --help is still an error, while anything after it is
    // never looked at.
    if (option.long_name == "--help" || option.long_name == "--version") {
      answer.answer = option.long_name == "--help" ? std::string(help)
                                                   : "cassette-label-make " CASSETTE_VERSION "\n";
      return options;
    }
    if (option.takes == Takes::nothing) {
      if (equals != std::string_view::npos) {
        throw UsageError(std::string(option.long_name) + " takes no value");
      }
      take_flag(options, option.long_name);
      continue;
    }
    // --name= passes with an empty value; only an option that ends the command line without =
    // lacks one.
    if (equals == std::string_view::npos && next + 1 == arguments.size()) {
      throw UsageError(std::string(option.long_name) + " needs a value");
    }
    // Without = the next argument is the value whatever it looks like, so --side --force makes
    // "--force" the side line. The increment also keeps the loop from reading that argument again.
    take_value(options, option,
               equals != std::string_view::npos ? argument.substr(equals + 1) : arguments[++next]);
  }
  if (options.sources.empty()) {
    throw UsageError("no source: name a list, a playlist, a CUE sheet or audio files");
  }
  // Applies only when - is the sole source. Two of them get past this test and are refused by the
  // next.
  if (!options.name && options.sources == std::vector<std::string>{"-"}) {
    throw UsageError("standard input has no name: give the cassette's with --name");
  }
  if (std::ranges::count(options.sources, "-") > 1) {
    throw UsageError("standard input (-) can be read only once");
  }
  check_sides(options);
  return options;
}

}  // namespace

// Exactly one of the two members is filled: options stays empty when there is an answer, and the
// caller tells the cases apart by that. A UsageError passes through to the caller.
CommandLine parse_command_line(std::span<const std::string_view> arguments) {
  CommandLine command_line;
  MakeOptions options = parse_options(arguments, command_line);
  if (command_line.answer.empty()) {
    command_line.options = std::move(options);
  }
  return command_line;
}

}  // namespace cassette::make
