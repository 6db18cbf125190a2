/*
 * Turns the program's arguments into a CommandLine and builds the help from the same option table.
 * The parser walks the arguments once: an option is looked up in the table, its value is settled,
 * and its entry's function stores the result through a Reading, which refers to the parser's own
 * variables. Rules that join several options are checked after the walk, so options may come in
 * any order. Arguments that break a rule end the parse with a UsageError.
 */
#include "preview/cli/command_line.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "output/whole_number.h"

namespace cassette::preview {
namespace {

constexpr double min_label_side = 0.25;
constexpr double max_label_width = 9;
constexpr double max_label_height = 22;
constexpr double max_offset = 2;  // inches: more is not a printer's error but a wrong sheet

// "WxH" in inches, or "WxHmm".
std::optional<LabelSize> parse_label_size(std::string_view text) {
  // The pair is already in inches here, so one set of limits serves both units: 94x44mm arrives as
  // about 3.70 by 1.73. The lower limit also turns away zero and negative sides.
  const auto sides = output::parse_inches_pair(text, 'x');
  if (!sides) {
    return std::nullopt;
  }
  const LabelSize size{sides->first, sides->second};
  if (size.width < min_label_side || size.width > max_label_width || size.height < min_label_side ||
      size.height > max_label_height) {
    return std::nullopt;
  }
  return size;
}

// One option as typed: "--name=value" carries its value, "--name value" takes the next
// argument.
struct TypedOption {
  std::string_view name;
  std::string_view attached_value;
  // Tells "--name=" from "--name": attached_value is empty for both, but the first was given a
  // value, an empty one.
  bool has_attached_value = false;
};

TypedOption split_option(std::string_view argument) {
  // The first equals sign splits, so a value may hold more of them: "--sheet=A=B" gives the name
  // "--sheet" and the value "A=B". Short options split the same way, while "-ox.pdf" stays whole
  // and is then an unknown option.
  const std::size_t equals = argument.find('=');
  if (equals == std::string_view::npos) {
    return {argument, {}, false};
  }
  return {argument.substr(0, equals), argument.substr(equals + 1), true};
}

// A cursor over the arguments, shared by the parser's loop and value_for: when an option takes the
// next argument as its value, the loop goes on after it. It holds views, so the caller's strings
// must outlive it.
class ArgumentReader {
 public:
  explicit ArgumentReader(std::span<const std::string_view> arguments) : arguments_(arguments) {}

  bool done() const { return next_ == arguments_.size(); }
  // Looks without consuming, so that an optional value can leave the next argument to the loop.
  std::optional<std::string_view> peek() const {
    return done() ? std::nullopt : std::optional(arguments_[next_]);
  }
  // Does not check the range: done() must be false before the call.
  std::string_view take() { return arguments_[next_++]; }

  std::string_view value_of(const TypedOption& option) {
    // An attached value wins, even an empty one. Otherwise the next argument is taken whatever it
    // looks like, which is what lets "-o -" and "--offset -0.1,0" work; it also means that "-o
    // --help" names a file "--help".
    if (option.has_attached_value) {
      return option.attached_value;
    }
    if (done()) {
      throw UsageError("option " + std::string(option.name) + " needs a value");
    }
    return take();
  }

 private:
  std::span<const std::string_view> arguments_;
  std::size_t next_ = 0;
};

// "X,Y" in inches, or "X,Ymm"; each may be negative.
std::optional<std::pair<double, double>> parse_offset(std::string_view text) {
  const auto offset = output::parse_inches_pair(text, ',');
  // The limit holds for each direction by itself and includes 2 and -2.
  if (!offset || std::abs(offset->first) > max_offset || std::abs(offset->second) > max_offset) {
    return std::nullopt;
  }
  return offset;
}

// Never returns, so callers may use the parsed value straight after their check. The message reads
// like: option --dpi: '20' is not a resolution from 50 to 1200 dots per inch.
[[noreturn]] void bad_value(std::string_view option, std::string_view value,
                            std::string_view want) {
  throw UsageError("option " + std::string(option) + ": '" + std::string(value) + "' is not " +
                   std::string(want));
}

// The value parsed, or the error that says what the option wants.
template <typename Value>
Value checked(const std::optional<Value>& parsed, std::string_view option, std::string_view value,
              std::string_view want) {
  if (!parsed) {
    bad_value(option, value, want);
  }
  return *parsed;
}

// What the options have said so far, beyond the options themselves.
struct Reading {
  // These refer to local variables of parse_command_line, so a Reading must not outlive that call.
  // The two flags record that an option was typed, which the options cannot show when the value
  // typed equals the default.
  CommandLine& command_line;
  std::optional<OutputFormat>& format;
  bool& stock_given;
  bool& sheet_options_given;
};

// One option: its names, its value, its help and what it does. The table below drives the
// parser and the help text, and the manual's option list is checked against it.
struct OptionEntry {
  std::string_view short_name;  // "-o", or empty
  std::string_view long_name;
  std::string_view value;  // as the help names it; empty: none; in brackets: it may be left out
  std::string_view help;   // its lines, each wrapped to the help's width
  // A plain function pointer, so the table's lambdas capture nothing and reach the parse through
  // reading. The option argument is the name as typed, so an error quotes -r or --dpi as the user
  // wrote it.
  void (*apply)(Reading& reading, std::string_view option, std::string_view value);
};

PreviewOptions& options_of(Reading& reading) {
  return reading.command_line.options;
}

// The order here is the order of the help and of option_names. A new entry needs no change in the
// parser's loop, unless it ends the parse early or conflicts with other options.
constexpr OptionEntry option_table[] = {
    {"-o", "--output", "FILE",
     "the drawing, or - for standard output; its name's ending\n"
     "  chooses the kind:\n"
     "  .pdf  a page for each form or sheet, with real text\n"
     "  .png  the pages one under another, as the paper strip\n"
     "  .svg  the same strip, drawn as vectors, with its text\n"
     "        as an invisible layer to find and copy",
     [](Reading& reading, std::string_view, std::string_view value) {
       options_of(reading).output = std::string(value);
     }},
    {"", "--format", "KIND", "pdf, png or svg, whatever the output's name",
     [](Reading& reading, std::string_view option, std::string_view value) {
       // The dot makes the kind look like a file name's ending, so the function that judges the
       // output's name serves here too: "pdf" is passed as ".pdf". The result stays outside the
       // options until the end, where it takes precedence over the name.
       reading.format =
           checked(output_format_for("." + std::string(value)), option, value, "pdf, png or svg");
     }},
    {"-p", "--pages", "RANGE",
     "the pages to draw, one for each form (so one for each\n"
     "  label): N, N-M or N- (default: all)",
     [](Reading& reading, std::string_view option, std::string_view value) {
       options_of(reading).pages =
           checked(parse_page_range(value), option, value, "a page range such as 2, 2-5 or 2-");
     }},
    {"-r", "--dpi", "N",
     "resolution of a PNG, 50 to 1200 dots per inch\n"
     "  (default 300)",
     [](Reading& reading, std::string_view option, std::string_view value) {
       const auto dots = output::whole_number<int>(value);
       // The help and the message spell these limits out as 50 and 1200, so a change to the
       // constants must be made there too.
       if (!dots || *dots < min_dots_per_inch || *dots > max_dots_per_inch) {
         bad_value(option, value, "a resolution from 50 to 1200 dots per inch");
       }
       options_of(reading).dots_per_inch = *dots;
     }},
    {"", "--charset", "SET",
     "the character table the printer is set to: mx80, the\n"
     "  MX-80's, with italics for A0 to FE and control codes\n"
     "  for 80 to 9F (default), or pc437: the PC's letters,\n"
     "  symbols and graphics, as on an Epson set to PC 437",
     [](Reading& reading, std::string_view option, std::string_view value) {
       if (value != "mx80" && value != "pc437") {
         bad_value(option, value, "mx80 or pc437");
       }
       // Just two names get this far, so whatever is not mx80 is pc437; a third table would need
       // both the test above and this choice extended.
       options_of(reading).charset = value == "mx80" ? Charset::mx80 : Charset::pc437;
     }},
    {"", "--stock", "KIND",
     "labels: cassette labels on pin-feed stock (default);\n"
     "  plain: continuous pin-feed paper",
     [](Reading& reading, std::string_view option, std::string_view value) {
       if (value != "labels" && value != "plain") {
         bad_value(option, value, "labels or plain");
       }
       options_of(reading).stock.kind = value == "labels" ? StockKind::labels : StockKind::plain;
       // Set even for "--stock labels", the default: naming the stock at all conflicts with
       // --sheet.
       reading.stock_given = true;
     }},
    {"", "--label", "WxH",
     "the size of a label in inches, or in millimetres with mm\n"
     "  after it (default 3.7x1.75)",
     [](Reading& reading, std::string_view option, std::string_view value) {
       options_of(reading).stock.label =
           checked(parse_label_size(value), option, value,
                   "a label size such as 3.7x1.75 (inches) or 94x44mm, from 0.25 inch up");
       reading.stock_given = true;
     }},
    {"", "--sheet", "NAME",
     "lay the forms out on sheets of labels of the gLabels\n"
     "  template \"BRAND PART\", one form to a label, for an\n"
     "  ordinary printer",
     [](Reading& reading, std::string_view, std::string_view value) {
       options_of(reading).sheet = std::string(value);
     }},
    {"", "--first", "N", "start on label N of the first sheet (default 1)",
     [](Reading& reading, std::string_view option, std::string_view value) {
       const auto first = output::whole_number<std::size_t>(value);
       if (!first || *first == 0) {
         bad_value(option, value, "a label number from 1");
       }
       // Typed from 1 but stored from 0: "--first 3" stores 2. Refusing 0 above keeps this
       // unsigned subtraction from wrapping round to a huge number.
       options_of(reading).printing.first_label = *first - 1;
       reading.sheet_options_given = true;
     }},
    {"", "--offset", "X,Y",
     "shift everything by a measured amount, in inches, or in\n"
     "  millimetres with mm after it",
     [](Reading& reading, std::string_view option, std::string_view value) {
       SheetPrinting& printing = options_of(reading).printing;
       // The value is checked before the assignment, so a bad offset throws with both fields
       // untouched.
       std::tie(printing.offset_x, printing.offset_y) =
           checked(parse_offset(value), option, value,
                   "an offset such as 0.05,-0.1 (inches) or 1.5,-2mm, up to 2 inches");
       reading.sheet_options_given = true;
     }},
    {"", "--outlines", "",
     "add thin guides along the labels' edges and the\n"
     "  template's markup, such as a cassette's window",
     [](Reading& reading, std::string_view, std::string_view) {
       options_of(reading).printing.outlines = true;
       reading.sheet_options_given = true;
     }},
    {"", "--calibrate", "",
     "draw one sheet with every label's guides and rulers, to\n"
     "  measure the offset with; reads no input",
     [](Reading& reading, std::string_view, std::string_view) {
       // Leaves sheet_options_given alone, as the check for a missing sheet tests calibrate
       // itself.
       options_of(reading).calibrate = true;
     }},
    {"", "--list-sheets", "[WORD]",
     "list the templates whose brand, part or description\n"
     "  holds WORD, with their sizes, and end",
     [](Reading& reading, std::string_view, std::string_view value) {
       // The parse goes on after this, so a later unknown option is still an error and a later
       // --help replaces the task.
       reading.command_line.task = Task::list_sheets;
       reading.command_line.list_word = std::string(value);
     }},
    {"-h", "--help", "", "show this help and end",
     [](Reading& reading, std::string_view, std::string_view) {
       reading.command_line.task = Task::help;
     }},
    {"-V", "--version", "", "show the version and end",
     [](Reading& reading, std::string_view, std::string_view) {
       reading.command_line.task = Task::version;
     }},
};

const OptionEntry* find_option(std::string_view name) {
  for (const OptionEntry& entry : option_table) {
    // Names must match whole: "--out" does not find "--output".
    if (name == entry.long_name || (!entry.short_name.empty() && name == entry.short_name)) {
      return &entry;
    }
  }
  return nullptr;
}

// The value the option takes: attached, the next argument, or for an optional value the next
// argument that is not an option, if any.
std::string_view value_for(const OptionEntry& entry, const TypedOption& typed,
                           ArgumentReader& reader) {
  if (entry.value.empty()) {
    return {};
  }
  // The bracket that shows an optional value in the help also decides the parsing, so the table's
  // value text is more than a label.
  if (entry.value.starts_with("[")) {
    if (typed.has_attached_value) {
      return typed.attached_value;
    }
    // In "--list-sheets -h" the "-h" is left to be parsed as an option; a word that starts with a
    // dash must be attached, as in "--list-sheets=-x".
    const auto next = reader.peek();
    return next && !next->starts_with("-") ? reader.take() : std::string_view();
  }
  return reader.value_of(typed);
}

}  // namespace

std::vector<std::string_view> option_names() {
  std::vector<std::string_view> names;
  for (const OptionEntry& entry : option_table) {
    names.push_back(entry.long_name);
  }
  return names;
}

CommandLine parse_command_line(std::span<const std::string_view> arguments) {
  CommandLine command_line;
  PreviewOptions& options = command_line.options;
  ArgumentReader reader(arguments);
  bool options_ended = false;
  // Holds "-" too once it is typed, so "- lpt1.prn" counts as two inputs and is refused.
  std::optional<std::string_view> input;
  std::optional<OutputFormat> format;
  bool stock_given = false;
  bool sheet_options_given = false;
  Reading reading{command_line, format, stock_given, sheet_options_given};
  while (!reader.done()) {
    const std::string_view argument = reader.take();
    // A lone "-" is an input, not an option. After "--" an argument such as "-x.prn" is an input
    // as well.
    if (options_ended || argument == "-" || !argument.starts_with("-")) {
      if (input) {
        throw UsageError("one input at a time: '" + std::string(*input) + "' and '" +
                         std::string(argument) + "'");
      }
      input = argument;
      continue;
    }
    if (argument == "--") {
      options_ended = true;
      continue;
    }
    const TypedOption typed = split_option(argument);
    const OptionEntry* entry = find_option(typed.name);
    if (entry == nullptr) {
      throw UsageError("unknown option " + std::string(typed.name));
    }
    // value_for runs before apply and may advance the reader, so an option whose value is missing
    // throws before it has changed anything.
    entry->apply(reading, typed.name, value_for(*entry, typed, reader));
    // Stops at once, so mistakes further along are not reported and no output needs to be named;
    // mistakes before this point have already thrown.
    if (command_line.task == Task::help || command_line.task == Task::version) {
      return command_line;
    }
  }
  // A listing draws nothing, so it returns before the checks for a sheet and an output.
  if (command_line.task == Task::list_sheets) {
    return command_line;
  }
  // An empty name, as from "--sheet=", counts as no sheet.
  if (options.sheet.empty() && (sheet_options_given || options.calibrate)) {
    throw UsageError(
        "--first, --offset, --outlines and --calibrate need a sheet: name one with "
        "--sheet \"BRAND PART\" (see --list-sheets)");
  }
  if (!options.sheet.empty() && stock_given) {
    throw UsageError("--stock and --label describe pin-feed stock; they do not go with --sheet");
  }
  if (options.output.empty()) {
    throw UsageError(
        "no output file: name one with -o FILE.pdf, FILE.png or FILE.svg, or -o - "
        "with --format");
  }
  // The output's name is consulted when --format was not given: "-o a.png --format svg" makes an
  // SVG.
  if (!format) {
    format = output_format_for(options.output);
  }
  if (!format) {
    throw UsageError(options.output == standard_output
                         ? std::string("-o - needs the kind of drawing: --format pdf, png or svg")
                         : "cannot tell the kind of '" + options.output +
                               "': its name must end in .pdf, .png or .svg, or give --format");
  }
  options.format = *format;
  // No input and "-" end the same way, with options.input left at its default.
  if (input && *input != "-") {
    options.input = std::string(*input);
  }
  return command_line;
}

std::string_view help_text() {
  // Built on the first call and kept for the life of the program, so the view returned stays
  // valid.
  static const std::string text = [] {
    // The names and value in the first columns, the help from column 22 (on the next line for
    // names too long), its further lines two further in.
    constexpr std::size_t help_column = 22;
    std::string help = R"(Usage: cassette-label-preview [OPTION]... [INPUT] -o OUTPUT
       cassette-label-preview --list-sheets [WORD]
Draws what a printer byte stream prints on an Epson MX-80, at true size, on
pin-feed stock or laid out on a sheet of labels for any printer.
INPUT is a capture of the stream sent to the printer, such as lpt1.prn; without
it, or as -, the stream is read from standard input, which may be a pipe.

)";
    for (const OptionEntry& entry : option_table) {
      // Six spaces are as wide as "  -o, ", so the long names line up with or without a short one.
      std::string names =
          entry.short_name.empty() ? "      " : "  " + std::string(entry.short_name) + ", ";
      names += std::string(entry.long_name);
      if (!entry.value.empty()) {
        names += " " + std::string(entry.value);
      }
      // Two spaces at least must separate the names from the help. "  -o, --output FILE" is 19
      // wide, so it fits and gets 3 spaces; "      --list-sheets [WORD]" is 26 wide, so its help
      // starts on the next line.
      help += names.size() + 2 <= help_column ? names + std::string(help_column - names.size(), ' ')
                                              : names + "\n" + std::string(help_column, ' ');
      // Indents the lines after the first to the help column; their two further spaces come from
      // the table's own text.
      for (const char character : entry.help) {
        help += character;
        if (character == '\n') {
          help += std::string(help_column, ' ');
        }
      }
      help += '\n';
    }
    return help +
           "\n"
           R"(The exit status is 0 when the drawing was written, 1 when the input cannot be
read or the drawing cannot be written (nothing is then left in its place), and
2 for a command line that cannot be run.
)";
  }();
  return text;
}

std::string_view version_text() {
  // CASSETTE_VERSION must expand to a string literal, since it is joined to its neighbours by
  // adjacency.
  return "cassette-label-preview " CASSETTE_VERSION "\n";
}

}  // namespace cassette::preview
