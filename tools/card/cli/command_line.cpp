/*
 * Turns the argument list into a CommandLine. Options that take a value are looked up in one
 * table, whose setters check the text where needed and store it; help, version and the layout list
 * are handled in the loop itself. What depends on the whole line, such as a missing input or a
 * drawing kind taken from the output's name, is settled after the loop, so options and inputs may
 * come in any order. The first problem found ends the parse with a UsageError.
 */
#include "card/cli/command_line.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <functional>

#include "make/sides/split_rule.h"
#include "make/sides/title_format.h"
#include "output/whole_number.h"

namespace cassette::card {
namespace {

// In points. The message in size_of spells this limit out, so the two must change together.
constexpr double largest_size = 72;
constexpr double largest_duplex_offset = 2;  // inches: more is no printer's registration

std::string lower(std::string_view text) {
  std::string result(text);
  // tolower does not accept negative values other than EOF, and a plain char outside ASCII may be
  // negative, hence the unsigned char.
  std::transform(result.begin(), result.end(), result.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return result;
}

// "#RRGGBB" as red, green and blue from 0 to 1.
std::optional<std::array<double, 3>> colour_of(std::string_view text) {
  // The length is tested first, so text[0] exists and the three pairs below have two characters
  // each.
  if (text.size() != 7 || text[0] != '#') {
    return std::nullopt;
  }
  std::array<double, 3> colour{};
  for (std::size_t i = 0; i < 3; ++i) {
    unsigned value = 0;
    const char* first = text.data() + 1 + 2 * i;
    // from_chars stops at the first character that is no hex digit, so for 1g the end falls one
    // short of the pair and the text is refused. In #ffe8c0 the pairs ff, e8 and c0 become 1,
    // 232/255 and 192/255.
    const auto [end, error] = std::from_chars(first, first + 2, value, 16);
    if (error != std::errc{} || end != first + 2) {
      return std::nullopt;
    }
    colour[i] = value / 255.0;
  }
  return colour;
}

// Always throws, so callers can use the checked value after it without an else.
[[noreturn]] void bad_value(std::string_view option, std::string_view value,
                            std::string_view want) {
  throw UsageError("option " + std::string(option) + ": '" + std::string(value) + "' is not " +
                   std::string(want));
}

// Whether the value is the first of the two words it may be; a usage error when it is neither.
bool first_of(std::string_view option, std::string_view value, std::string_view first,
              std::string_view second) {
  if (value != first && value != second) {
    bad_value(option, value, std::string(first) + " or " + std::string(second));
  }
  return value == first;
}

// What parse makes of the value; a usage error saying what it should be when it makes nothing.
template <typename Parse>
auto parsed(std::string_view option, std::string_view value, const Parse& parse,
            std::string_view want) {
  // The result is handed back still wrapped. Stored in the side options, it later shows through
  // has_value that the option was given.
  auto result = parse(value);
  if (!result) {
    bad_value(option, value, want);
  }
  return result;
}

double size_of(std::string_view option, std::string_view value) {
  const auto size = output::whole_number<double>(value);
  // The negated comparison also refuses a value that is not a number: *size < 1 would be false for
  // it, and so is the test against the upper limit.
  if (!size || !(*size >= 1) || *size > largest_size) {
    bad_value(option, value, "a size from 1 to 72 points");
  }
  return *size;
}

using Setter = std::function<void(CardOptions&, std::string_view option, std::string_view value)>;

// An empty short_name means that the option has only its long form.
struct ValueOption {
  std::string_view short_name;
  std::string_view long_name;
  Setter set;
};

// A new option with a value needs a row here and its lines in help_text. Setters write straight
// into the options, so a repeated option keeps its last value. They receive the name as typed, so
// a message speaks of -r or --dpi just as the user did.
const ValueOption value_options[] = {
    {"-o", "--output", [](CardOptions& o, auto, auto value) { o.output = std::string(value); }},
    {"", "--format",
     [](CardOptions& o, auto option, auto value) {
       // The lookup works on the ending of a file name, so the bare word gets a point in front:
       // pdf is looked up as .pdf.
       const auto format = output::output_format_for("." + std::string(value));
       if (!format) {
         bad_value(option, value, "pdf, png or svg");
       }
       o.format = *format;
     }},
    {"-r", "--dpi",
     [](CardOptions& o, auto option, auto value) {
       const auto dots = output::whole_number<int>(value);
       if (!dots || *dots < 50 || *dots > 1200) {
         bad_value(option, value, "a resolution from 50 to 1200 dots per inch");
       }
       o.dots_per_inch = *dots;
     }},
    {"", "--layout", [](CardOptions& o, auto, auto value) { o.layout = std::string(value); }},
    {"", "--font",
     [](CardOptions& o, auto option, auto value) {
       if (value.empty()) {
         bad_value(option, value, "a font family or dot-matrix");
       }
       o.font = std::string(value);
     }},
    {"", "--charset",
     [](CardOptions& o, auto option, auto value) {
       if (value != "mx80" && value != "pc437") {
         bad_value(option, value, "mx80 or pc437");
       }
       o.charset = value == "mx80" ? Charset::mx80 : Charset::pc437;
     }},
    {"", "--min-size",
     [](CardOptions& o, auto option, auto value) { o.min_size = size_of(option, value); }},
    {"", "--max-size",
     [](CardOptions& o, auto option, auto value) { o.max_size = size_of(option, value); }},
    {"", "--name", [](CardOptions& o, auto, auto value) { o.sides.name = std::string(value); }},
    {"", "--tape",
     [](CardOptions& o, auto option, auto value) {
       o.sides.tape = parsed(option, value, make::parse_tape,
                             "a tape such as C60, C90 or a number of minutes");
     }},
    {"", "--title-format",
     [](CardOptions& o, auto option, auto value) {
       // An optional message: when there is one, it says what is wrong with the format and
       // replaces the usual wording of bad_value.
       if (const auto problem = make::title_format_problem(value)) {
         throw UsageError("option " + std::string(option) + ": " + *problem);
       }
       o.sides.title_format = std::string(value);
     }},
    {"", "--split",
     [](CardOptions& o, auto option, auto value) {
       o.sides.split = parsed(option, value, make::parse_split,
                              "auto, sources or a number of tracks for side A");
     }},
    {"", "--cover",
     [](CardOptions& o, auto option, auto value) {
       using Kind = CoverChoice::Kind;
       if (value.empty()) {
         bad_value(option, value, "auto, none or a PNG or JPEG file");
       }
       // Only the exact words are special, so ./auto names a file. The text is stored in all three
       // cases, but cover_art reads it as a path only for Kind::file. No value here gives
       // Kind::by_input.
       o.cover = {value == "auto"   ? Kind::found
                  : value == "none" ? Kind::none
                                    : Kind::file,
                  std::string(value)};
     }},
    {"", "--cover-fit",
     [](CardOptions& o, auto option, auto value) {
       o.cover_fit = first_of(option, value, "fill", "fit") ? CoverFit::fill : CoverFit::fit;
     }},
    {"", "--duplex-offset",
     [](CardOptions& o, auto option, auto value) {
       const auto offset = output::parse_inches_pair(value, ',');
       // The limit is on the magnitude, so the page can be moved either way: -2 passes and -2.1
       // does not.
       if (!offset || std::abs(offset->first) > largest_duplex_offset ||
           std::abs(offset->second) > largest_duplex_offset) {
         bad_value(option, value, "X,Y in inches (or X,Ymm), each at most 2 inches");
       }
       o.duplex_offset = {offset->first, offset->second};
     }},
    {"", "--paper",
     [](CardOptions& o, auto option, auto value) {
       const std::string paper = lower(value);
       if (paper == "letter") {
         o.paper_width = 8.5;
         o.paper_height = 11;
       } else if (paper == "a4") {
         // A4 is 210 by 297 mm, which makes about 8.27 by 11.69 inches.
         o.paper_width = 210 / 25.4;
         o.paper_height = 297 / 25.4;
       } else {
         bad_value(option, value, "Letter or A4");
       }
     }},
    {"", "--copies",
     [](CardOptions& o, auto option, auto value) {
       const auto copies = output::whole_number<long>(value);
       // The message gives max_copies as a figure, so a new limit has to be written there too.
       if (!copies || *copies < 1 || *copies > max_copies) {
         bad_value(option, value, "a count of cards from 1 to 100000");
       }
       o.copies = *copies;
     }},
    {"", "--bleed",
     [](CardOptions& o, auto option, auto value) {
       o.bleed = colour_of(value);
       if (!o.bleed) {
         bad_value(option, value, "a colour such as #ffe8c0");
       }
     }},
    {"", "--titles",
     [](CardOptions& o, auto option, auto value) {
       o.titles =
           first_of(option, value, "front", "inside") ? TitlesPanel::front : TitlesPanel::inside;
     }},
    {"", "--spine",
     [](CardOptions& o, auto option, auto value) {
       // first_of is true for name, so the negation turns the bottom line on only for name+bottom.
       o.spine_bottom_line = !first_of(option, value, "name", "name+bottom");
     }},
};

// The name must not be empty, or it would match the first row without a short form. The parser
// keeps to this, as it looks up only names that begin with a dash. The pointer is into the static
// table, or null for an unknown name.
const ValueOption* value_option(std::string_view name) {
  for (const ValueOption& option : value_options) {
    if (name == option.short_name || name == option.long_name) {
      return &option;
    }
  }
  return nullptr;
}

}  // namespace

CommandLine parse_command_line(std::span<const std::string_view> arguments) {
  CommandLine command_line;
  CardOptions& options = command_line.options;
  bool options_ended = false;
  bool format_given = false;
  // The header has no step, because an option uses up one argument or two.
  for (std::size_t next = 0; next < arguments.size();) {
    const std::string_view argument = arguments[next++];
    // A lone - is an input, meaning standard input. After -- even a name that starts with a dash
    // is one.
    if (options_ended || !argument.starts_with("-") || argument == "-") {
      options.inputs.emplace_back(argument);
      continue;
    }
    if (argument == "--") {
      options_ended = true;
      continue;
    }
    // Cut at the first equals sign, so --name=a=b gives the value a=b. Without a sign, equals is
    // npos and substr takes the whole argument.
    const std::size_t equals = argument.find('=');
    const std::string_view name = argument.substr(0, equals);
    // Returns before the checks below, so help works on an incomplete line. A bad option to its
    // left has already thrown.
    if (name == "-h" || name == "--help") {
      command_line.task = Task::help;
      return command_line;
    }
    if (name == "-V" || name == "--version") {
      command_line.task = Task::version;
      return command_line;
    }
    if (name == "--list-layouts") {
      // Reading goes on, unlike for help, so a later --help still wins and a later unknown option
      // is still refused.
      command_line.task = Task::list_layouts;
      continue;
    }
    const ValueOption* option = value_option(name);
    if (option == nullptr) {
      throw UsageError("unknown option " + std::string(name));
    }
    std::string_view value;
    // An equals sign with nothing after it gives an empty value, which goes to the setter; the
    // next argument is then left alone.
    if (equals != std::string_view::npos) {
      value = argument.substr(equals + 1);
    } else if (next < arguments.size()) {
      // Taken whatever it looks like, which is what lets -o - name standard output. In the same
      // way, -o --dpi makes --dpi the file name.
      value = arguments[next++];
    } else {
      throw UsageError("option " + std::string(name) + " needs a value");
    }
    option->set(options, name, value);
    format_given = format_given || option->long_name == "--format";
  }
  // Listing needs neither input nor output, so it leaves before those are asked for.
  if (command_line.task == Task::list_layouts) {
    return command_line;
  }
  if (options.inputs.empty()) {
    throw UsageError(
        "no label file or track source: name side A's label and side B's after it, or the "
        "playlists, CUE sheets, audio files, directories or lists of the tracks");
  }

  // This also catches an empty name given with -o, which its setter stores unchecked.
  if (options.output.empty()) {
    throw UsageError(
        "no output file: name one with -o FILE.pdf, FILE.png or FILE.svg, or -o - with --format");
  }
  // An explicit --format wins over the ending, wherever it stands on the line. Otherwise card.pdf
  // gives a PDF, while a lone - has no ending to go by and gets its own message.
  if (!format_given) {
    const auto format = output::output_format_for(options.output);
    if (!format) {
      throw UsageError(options.output == output::standard_output
                           ? std::string("-o - needs the kind of drawing: --format pdf, png or svg")
                           : "cannot tell the kind of '" + options.output +
                                 "': its name must end in .pdf, .png or .svg, or give --format");
    }
    options.format = *format;
  }
  return command_line;
}

// Option names, limits and defaults are written out by hand, so a change to value_options or to
// the constants above must be repeated here. The view points to a literal and stays valid for the
// whole run.
std::string_view help_text() {
  return R"(Usage: cassette-label-card [OPTION]... A.lbl [B.lbl] -o OUTPUT
       cassette-label-card [OPTION]... SOURCE... -o OUTPUT
       cassette-label-card --list-layouts
Draws the J-card for the case of a cassette, at true size: the cassette name
and the titles on the front, the name along the spine, the bottom lines on the
back flap; fold lines, and marks outside the card to cut and fold by.

From the label files of side A and side B it shows the labels' titles. From
track sources (playlists, CUE sheets, audio files, directories of them, lists
of titles, - for standard input), read and split into sides as
cassette-label-make does, it shows every title whole with its running time,
each side's time beside its heading, and the record's cover. An argument is a
label file when its name ends in .lbl or it holds what a label file holds.

  -o, --output FILE   the drawing, or - for standard output; its name's ending
                        chooses the kind: .pdf (a page for each sheet, with
                        real text), .png or .svg (the sheets one under another)
      --format KIND   pdf, png or svg, whatever the output's name
  -r, --dpi N         resolution of a PNG, 50 to 1200 dots per inch
                        (default 300)
      --layout NAME   the card's shape (default standard; see --list-layouts)
      --list-layouts  list the layouts, from the shipped file and from
                        ~/.config/cassette-label/card-layouts, and end
      --font FAMILY   the font of the text (default "DejaVu Sans"), or
                        dot-matrix for the printer's own characters
      --charset SET   the character table of the dot-matrix characters: pc437,
                        the PC's letters and symbols (default), or mx80, the
                        MX-80's italics and blanks for the codes 80 to FF
      --max-size PT   the largest size of the titles (default 11 points)
      --min-size PT   the smallest size a panel's text may be made to fit
                        (default 5 points)
      --paper KIND    Letter (default) or A4
      --copies N      cards to draw, as many to a sheet as fit (default 1)
      --bleed COLOUR  fill the card with a colour such as #ffe8c0, a little
                        past its edges, so that a cut a hair off shows no white
      --titles PANEL  front, or inside on a card with an inside panel (default:
                        inside when the card has one, else front)
      --spine WHAT    name, or name+bottom: the name and bottom line 1 when
                        it fits (default)

From track sources, as cassette-label-make takes them:
      --name NAME     the cassette name (default: the first album, or the
                        first source's name)
      --tape LENGTH   C46, C60, C90, C120 or minutes: sides A and B by length
      --split HOW     auto (side A while it fits the tape), sources (the
                        first source on side A, the second on side B) or N
                        (side B from track N+1)
      --title-format FORMAT
                      each title from {title}, {artist}, {duration} and
                        {track} (default: {artist} - {title} when the artists
                        differ, else {title})

The cover, on the front panel:
      --cover WHAT    auto: the picture in the first track that has one, else
                        cover.jpg, folder.jpg, front.jpg or cover.png beside
                        the tracks (the default with sources); none; or a PNG
                        or JPEG file (./auto for a file of that name)
      --cover-fit HOW fill: the panel, cropped to its shape (default); fit:
                        the picture whole
      --duplex-offset X,Y
                      with a cover on a card without an inside panel, the
                        titles go on a second page, behind the front once
                        printed on both sides (flipped on the long edge);
                        this moves that page by X,Y inches (or X,Ymm)
  -h, --help          show this help and end
  -V, --version       show the version and end

A panel whose text does not fit at the smallest size is named with how much it
overflows, and nothing is written. The exit status is 0 when the drawing was
written, 1 when a label, a source or a picture cannot be read, the text does
not fit or the drawing cannot be written (nothing is then left in its place),
and 2 for a command line that cannot be run.
)";
}

std::string_view version_text() {
  // CASSETTE_VERSION must expand to a string literal, since it is joined to its neighbours at
  // compile time.
  return "cassette-label-card " CASSETTE_VERSION "\n";
}

}  // namespace cassette::card
