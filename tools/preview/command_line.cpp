/*
 * Turns the argument list into a CommandLine, or throws a UsageError that names the offending
 * argument. One loop takes arguments from an ArgumentReader, sorts inputs from options, fetches
 * each option's value and checks it before storing it. What depends on the whole line, namely that
 * there is an output and that its name tells the format, is checked after the loop. Help and
 * version leave the loop at once and so need no output.
 */
#include "preview/command_line.h"

#include <charconv>
#include <optional>
#include <string>

namespace cassette::preview {
namespace {

constexpr double millimetres_per_inch = 25.4;
// These limits are in inches and are themselves allowed; sizes given in millimetres are converted
// before the comparison.
constexpr double min_label_side = 0.25;
constexpr double max_label_width = 9;
constexpr double max_label_height = 22;

// Succeeds only when the number takes up the whole text: for "300dpi" from_chars stops after 300,
// end falls short and the result is nullopt. A value too large for Number is refused through
// error.
template <typename Number>
std::optional<Number> parse_number(std::string_view text) {
  Number number{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return number;
}

// "WxH" in inches, or "WxHmm".
std::optional<LabelSize> parse_label_size(std::string_view text) {
  double scale = 1;
  // The unit has to come off first, or the height's number would not reach the end of its text.
  // Bare numbers and "in" leave the scale at 1.
  if (text.ends_with("mm")) {
    text.remove_suffix(2);
    scale = 1 / millimetres_per_inch;
  } else if (text.ends_with("in")) {
    text.remove_suffix(2);
  }
  // The first x divides the text. In "3x4x5" the height is then "4x5", which parse_number refuses.
  const std::size_t x = text.find('x');
  if (x == std::string_view::npos) {
    return std::nullopt;
  }
  const auto width = parse_number<double>(text.substr(0, x));
  const auto height = parse_number<double>(text.substr(x + 1));
  if (!width || !height) {
    return std::nullopt;
  }
  // "94x44mm" becomes about 3.70 by 1.73 inches and passes, while "6x6mm" is about 0.24 inch a
  // side and is refused as too small.
  const LabelSize size{*width * scale, *height * scale};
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
  // Needed apart from the value because "--output=" carries an empty value of its own, whereas
  // "--output" has to take the next argument.
  bool has_attached_value = false;
};

TypedOption split_option(std::string_view argument) {
  // Only the first equals sign divides, so "--output=a=b.pdf" gives the value "a=b.pdf".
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
  // Call only while done() is false: the index is not checked here.
  std::string_view take() { return arguments_[next_++]; }

  // The next argument is taken whatever it looks like, so in "-o --stock" the text "--stock"
  // becomes the output's name.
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
  // A view of the caller's array, which must stay in place while the reader is used.
  std::span<const std::string_view> arguments_;
  std::size_t next_ = 0;
};

// This list and the branches in parse_command_line must be kept in step. A name listed here
// without a branch there would have its value taken and dropped without a message.
bool takes_a_value(std::string_view option) {
  for (const std::string_view known :
       {"-o", "--output", "-p", "--pages", "-r", "--dpi", "--stock", "--label"}) {
    if (option == known) {
      return true;
    }
  }
  return false;
}

// As this does not return, the callers can dereference their optional right after the test that
// leads here.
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
  // An optional rather than an empty string, so that "-" counts as an input and a second one after
  // it is still an error.
  std::optional<std::string_view> input;
  while (!reader.done()) {
    const std::string_view argument = reader.take();
    // A lone "-" is an input, not an option, so it is tested before the dash. After "--"
    // everything is an input, which lets a file named "-x.prn" be given.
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
    // Only an equals sign attaches a value: "-oa.pdf" stays whole and is reported as an unknown
    // option.
    const TypedOption typed = split_option(argument);
    const std::string_view option = typed.name;
    // Returns from the middle of the loop, so later arguments are not looked at, but an error in
    // an earlier one has already been thrown.
    if (option == "-h" || option == "--help") {
      command_line.request = Request::help;
      return command_line;
    }
    if (option == "-V" || option == "--version") {
      command_line.request = Request::version;
      return command_line;
    }
    // Tested before the value is fetched, so a mistyped option at the end of the line is called
    // unknown rather than said to need a value.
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
      // A repeated option simply overwrites the earlier value, here as in the other branches, so
      // the last one counts.
      options.pages = *pages;
    } else if (option == "-r" || option == "--dpi") {
      const auto dots = parse_number<int>(value);
      if (!dots || *dots < min_dots_per_inch || *dots > max_dots_per_inch) {
        // The limits are spelled out in this text and again in the help, so a change to the
        // constants has to be made there as well.
        bad_value(option, value, "a resolution from 50 to 1200 dots per inch");
      }
      options.dots_per_inch = *dots;
    } else if (option == "--stock") {
      if (value != "labels" && value != "plain") {
        bad_value(option, value, "labels or plain");
      }
      // Anything but the two words was refused above, so not being "labels" means "plain" here.
      options.sheet.stock = value == "labels" ? Stock::labels : Stock::plain;
    } else if (option == "--label") {
      const auto size = parse_label_size(value);
      if (!size) {
        bad_value(option, value,
                  "a label size such as 3.7x1.75 (inches) or 94x44mm, from 0.25 inch up");
      }
      options.sheet.label = *size;
    }
  }
  // Options may come in any order, even after the input, so a missing output can only be known
  // once the loop is over.
  if (options.output.empty()) {
    throw UsageError("no output file: name one with -o FILE.pdf, FILE.png or FILE.svg");
  }
  const auto format = output_format_for(options.output);
  if (!format) {
    throw UsageError("cannot tell the kind of '" + options.output +
                     "': its name must end in .pdf, .png or .svg");
  }
  options.format = *format;
  // For "-" options.input stays empty, just as when no input is named, and an empty input means
  // standard input.
  if (input && *input != "-") {
    options.input = std::string(*input);
  }
  return command_line;
}

std::string_view help_text() {
  // The defaults and limits quoted here are plain text, not taken from the constants, and have to
  // be updated by hand along with them.
  return R"(Usage: cassette-label-preview [OPTION]... [INPUT] -o OUTPUT
Draws what a printer byte stream prints on an Epson MX-80, at true size.
INPUT is a capture of the stream sent to the printer, such as lpt1.prn; without
it, or as -, the stream is read from standard input.

  -o, --output FILE   the drawing; its name's ending chooses the kind:
                        .pdf  a page for each form, drawn as vectors
                        .png  the forms one under another, as the paper strip
                        .svg  the same strip, drawn as vectors
  -p, --pages RANGE   the pages to draw, one for each form (so one for each
                        label): N, N-M or N- (default: all)
  -r, --dpi N         resolution of a PNG, 50 to 1200 dots per inch
                        (default 300)
      --stock KIND    labels: cassette labels on pin-feed stock (default);
                        plain: continuous pin-feed paper
      --label WxH     the size of a label in inches, or in millimetres with mm
                        after it (default 3.7x1.75)
  -h, --help          show this help and end
  -V, --version       show the version and end

The exit status is 0 when the drawing was written, 1 when the input cannot be
read or the drawing cannot be written (nothing is then left in its place), and
2 for a command line that cannot be run.
)";
}

std::string_view version_text() {
  // CASSETTE_VERSION has to be a string literal, since the compiler joins it to its neighbours.
  // The view then points to static storage and stays valid after the return.
  return "cassette-label-preview " CASSETTE_VERSION "\n";
}

}  // namespace cassette::preview
