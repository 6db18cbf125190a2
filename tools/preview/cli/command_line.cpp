#include "preview/cli/command_line.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

namespace cassette::preview {
namespace {

constexpr double millimetres_per_inch = 25.4;
constexpr double min_label_side = 0.25;
constexpr double max_label_width = 9;
constexpr double max_label_height = 22;
constexpr double max_offset = 2;  // inches: more is not a printer's error but a wrong sheet

template <typename Number>
std::optional<Number> parse_number(std::string_view text) {
  Number number{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return number;
}

// Two numbers joined by `separator`, in inches, or in millimetres with "mm" after the second
// ("in" may be written too); converted to inches.
std::optional<std::pair<double, double>> parse_inches_pair(std::string_view text, char separator) {
  double scale = 1;
  if (text.ends_with("mm")) {
    text.remove_suffix(2);
    scale = 1 / millimetres_per_inch;
  } else if (text.ends_with("in")) {
    text.remove_suffix(2);
  }
  const std::size_t split = text.find(separator);
  if (split == std::string_view::npos) {
    return std::nullopt;
  }
  const auto first = parse_number<double>(text.substr(0, split));
  const auto second = parse_number<double>(text.substr(split + 1));
  if (!first || !second) {
    return std::nullopt;
  }
  return std::pair{*first * scale, *second * scale};
}

// "WxH" in inches, or "WxHmm".
std::optional<LabelSize> parse_label_size(std::string_view text) {
  const auto sides = parse_inches_pair(text, 'x');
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
  bool has_attached_value = false;
};

TypedOption split_option(std::string_view argument) {
  const std::size_t equals = argument.find('=');
  if (equals == std::string_view::npos) {
    return {argument, {}, false};
  }
  return {argument.substr(0, equals), argument.substr(equals + 1), true};
}

class ArgumentReader {
 public:
  explicit ArgumentReader(std::span<const std::string_view> arguments) : arguments_(arguments) {}

  bool done() const { return next_ == arguments_.size(); }
  std::optional<std::string_view> peek() const {
    return done() ? std::nullopt : std::optional(arguments_[next_]);
  }
  std::string_view take() { return arguments_[next_++]; }

  std::string_view value_of(const TypedOption& option) {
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
  const auto offset = parse_inches_pair(text, ',');
  if (!offset || std::abs(offset->first) > max_offset || std::abs(offset->second) > max_offset) {
    return std::nullopt;
  }
  return offset;
}

bool takes_a_value(std::string_view option) {
  for (const std::string_view known : {"-o", "--output", "-p", "--pages", "-r", "--dpi", "--stock",
                                       "--label", "--format", "--sheet", "--first", "--offset"}) {
    if (option == known) {
      return true;
    }
  }
  return false;
}

[[noreturn]] void bad_value(std::string_view option, std::string_view value,
                            std::string_view want) {
  throw UsageError("option " + std::string(option) + ": '" + std::string(value) + "' is not " +
                   std::string(want));
}

}  // namespace

CommandLine parse_command_line(std::span<const std::string_view> arguments) {
  CommandLine command_line;
  Options& options = command_line.options;
  ArgumentReader reader(arguments);
  bool options_ended = false;
  std::optional<std::string_view> input;
  std::optional<OutputFormat> format;
  bool stock_given = false;
  bool sheet_options_given = false;
  while (!reader.done()) {
    const std::string_view argument = reader.take();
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
    const std::string_view option = typed.name;
    if (option == "-h" || option == "--help") {
      command_line.request = Request::help;
      return command_line;
    }
    if (option == "-V" || option == "--version") {
      command_line.request = Request::version;
      return command_line;
    }
    if (option == "--calibrate" || option == "--outlines") {
      (option == "--calibrate" ? options.calibrate : options.printing.outlines) = true;
      continue;
    }
    if (option == "--list-sheets") {
      command_line.request = Request::list_sheets;
      if (typed.has_attached_value) {
        command_line.list_word = std::string(typed.attached_value);
      } else if (const auto word = reader.peek(); word && !word->starts_with("-")) {
        command_line.list_word = std::string(reader.take());
      }
      continue;
    }
    if (!takes_a_value(option)) {
      throw UsageError("unknown option " + std::string(option));
    }
    const std::string_view value = reader.value_of(typed);
    if (option == "-o" || option == "--output") {
      options.output = std::string(value);
    } else if (option == "-p" || option == "--pages") {
      const auto pages = parse_page_range(value);
      if (!pages) {
        bad_value(option, value, "a page range such as 2, 2-5 or 2-");
      }
      options.pages = *pages;
    } else if (option == "-r" || option == "--dpi") {
      const auto dots = parse_number<int>(value);
      if (!dots || *dots < min_dots_per_inch || *dots > max_dots_per_inch) {
        bad_value(option, value, "a resolution from 50 to 1200 dots per inch");
      }
      options.dots_per_inch = *dots;
    } else if (option == "--stock") {
      if (value != "labels" && value != "plain") {
        bad_value(option, value, "labels or plain");
      }
      options.stock.kind = value == "labels" ? StockKind::labels : StockKind::plain;
      stock_given = true;
    } else if (option == "--label") {
      const auto size = parse_label_size(value);
      if (!size) {
        bad_value(option, value,
                  "a label size such as 3.7x1.75 (inches) or 94x44mm, from 0.25 inch up");
      }
      options.stock.label = *size;
      stock_given = true;
    } else if (option == "--format") {
      format = output_format_for("." + std::string(value));
      if (!format) {
        bad_value(option, value, "pdf, png or svg");
      }
    } else if (option == "--sheet") {
      options.sheet = std::string(value);
    } else if (option == "--first") {
      const auto first = parse_number<std::size_t>(value);
      if (!first || *first == 0) {
        bad_value(option, value, "a label number from 1");
      }
      options.printing.first_label = *first - 1;
      sheet_options_given = true;
    } else if (option == "--offset") {
      const auto offset = parse_offset(value);
      if (!offset) {
        bad_value(option, value,
                  "an offset such as 0.05,-0.1 (inches) or 1.5,-2mm, up to 2 inches");
      }
      std::tie(options.printing.offset_x, options.printing.offset_y) = *offset;
      sheet_options_given = true;
    }
  }
  if (command_line.request == Request::list_sheets) {
    return command_line;
  }
  if (options.printing.outlines) {
    sheet_options_given = true;
  }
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
  if (input && *input != "-") {
    options.input = std::string(*input);
  }
  return command_line;
}

std::string_view help_text() {
  return R"(Usage: cassette-label-preview [OPTION]... [INPUT] -o OUTPUT
       cassette-label-preview --list-sheets [WORD]
Draws what a printer byte stream prints on an Epson MX-80, at true size, on
pin-feed stock or laid out on a sheet of labels for any printer.
INPUT is a capture of the stream sent to the printer, such as lpt1.prn; without
it, or as -, the stream is read from standard input, which may be a pipe.

  -o, --output FILE   the drawing, or - for standard output; its name's ending
                        chooses the kind:
                        .pdf  a page for each form or sheet, with real text
                        .png  the pages one under another, as the paper strip
                        .svg  the same strip, drawn as vectors, with its text
                              as an invisible layer to find and copy
      --format KIND   pdf, png or svg, whatever the output's name
  -p, --pages RANGE   the pages to draw, one for each form (so one for each
                        label): N, N-M or N- (default: all)
  -r, --dpi N         resolution of a PNG, 50 to 1200 dots per inch
                        (default 300)
      --stock KIND    labels: cassette labels on pin-feed stock (default);
                        plain: continuous pin-feed paper
      --label WxH     the size of a label in inches, or in millimetres with mm
                        after it (default 3.7x1.75)
      --sheet NAME    lay the forms out on sheets of labels of the gLabels
                        template "BRAND PART", one form to a label, for an
                        ordinary printer
      --first N       start on label N of the first sheet (default 1)
      --offset X,Y    shift everything by a measured amount, in inches, or in
                        millimetres with mm after it
      --outlines      add thin cut guides along the labels' edges
      --calibrate     draw one sheet with every label's outline and rulers, to
                        measure the offset with; reads no input
      --list-sheets [WORD]
                      list the templates whose brand, part or description
                        holds WORD, with their sizes, and end
  -h, --help          show this help and end
  -V, --version       show the version and end

The exit status is 0 when the drawing was written, 1 when the input cannot be
read or the drawing cannot be written (nothing is then left in its place), and
2 for a command line that cannot be run.
)";
}

std::string_view version_text() {
  return "cassette-label-preview " CASSETTE_VERSION "\n";
}

}  // namespace cassette::preview
