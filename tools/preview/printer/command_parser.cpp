#include "preview/printer/command_parser.h"

namespace cassette::preview {
namespace {

constexpr std::size_t max_vertical_stops = 16;
constexpr std::size_t max_horizontal_stops = 32;
constexpr std::size_t download_bytes_per_character = 12;  // attribute byte and 11 columns

// Parameter bytes of the escape commands whose count never varies. A command byte the printer
// does not know takes none: ESC and that byte are dropped, and what follows prints.
int fixed_parameter_count(std::uint8_t command) {
  switch (command) {
    case '3':   // n/216 inch line spacing
    case 'A':   // n/72 inch line spacing
    case 'J':   // feed n/216 inch now
    case 'j':   // reverse feed n/216 inch
    case '-':   // underline
    case 'S':   // superscript or subscript
    case 'W':   // expanded
    case 'N':   // skip over perforation
    case 'Q':   // right margin
    case 'l':   // left margin
    case 'R':   // international character set
    case 'I':   // control codes printable
    case 'U':   // unidirectional printing
    case 'i':   // immediate print
    case 's':   // half speed
    case 'p':   // proportional
    case 'x':   // letter quality
    case 'k':   // letter-quality typeface
    case 'a':   // justification
    case 't':   // character table
    case 'r':   // ribbon colour
    case 'm':   // graphic characters for 80 to 9F
    case '!':   // master select
    case '%':   // user-defined character set
    case '/':   // vertical tab channel
    case ' ':   // space between characters
    case 0x19:  // cut-sheet feeder
      return 1;
    case 'e':   // tab unit
    case 'f':   // horizontal or vertical skip
    case '?':   // reassign bit-image density
    case '$':   // absolute horizontal position
    case '\\':  // relative horizontal position
      return 2;
    case ':':  // copy the character ROM into RAM
      return 3;
    default:
      return 0;
  }
}

std::size_t little_endian_count(std::span<const std::uint8_t> bytes) {
  return bytes[0] + 256 * std::size_t{bytes[1]};
}

// For the commands whose parameter count follows from their first parameter bytes: how many
// of those bytes must have arrived before the count is known.
std::size_t header_length(std::uint8_t command) {
  switch (command) {
    case 'C':
      return 1;
    case 'K':
    case 'L':
    case 'Y':
    case 'Z':
      return 2;
    case '*':
    case '^':
    case '&':
      return 3;
    default:
      return 0;
  }
}

std::size_t parameter_count(std::uint8_t command, std::span<const std::uint8_t> header) {
  switch (command) {
    case 'C':  // form length in lines, or 0 and then inches
      return header[0] == 0 ? 2 : 1;
    case 'K':  // bit images of one density each: n1 n2, then n1 + 256 n2 columns
    case 'L':
    case 'Y':
    case 'Z':
      return 2 + little_endian_count(header);
    case '*':  // bit image of density m: m n1 n2 and the columns
      return 3 + little_endian_count(header.subspan(1));
    case '^':  // nine-pin bit image: two bytes a column
      return 3 + 2 * little_endian_count(header.subspan(1));
    case '&':  // download characters n to m: NUL n m, then 12 bytes each
      return header[2] < header[1]
                 ? 3
                 : 3 + (header[2] - header[1] + std::size_t{1}) * download_bytes_per_character;
    default:
      return static_cast<std::size_t>(fixed_parameter_count(command));
  }
}

Command truncated(std::uint8_t command, std::span<const std::uint8_t> stream) {
  return Command{command, true, {}, stream.size(), true};
}

// Tab stops end at NUL, at a stop not beyond the one before (both taken as the end of the
// list), or after the most stops the printer keeps.
Command read_stop_list(std::uint8_t command, std::span<const std::uint8_t> stream,
                       std::size_t first, std::size_t max_stops) {
  std::size_t position = first;
  while (position - first < max_stops) {
    if (position == stream.size()) {
      return truncated(command, stream);
    }
    const std::uint8_t stop = stream[position];
    if (stop == 0 || (position > first && stop <= stream[position - 1])) {
      return Command{command, true, stream.subspan(first, position - first), position + 1, false};
    }
    ++position;
  }
  return Command{command, true, stream.subspan(first, max_stops), position, false};
}

Command read_escape(std::span<const std::uint8_t> stream) {
  if (stream.size() < 2) {
    return truncated(0, stream);
  }
  const std::uint8_t command = stream[1];
  const std::span<const std::uint8_t> rest = stream.subspan(2);
  if (command == 'B' || command == 'D') {
    return read_stop_list(command, stream, 2,
                          command == 'B' ? max_vertical_stops : max_horizontal_stops);
  }
  if (command == 'b') {  // a vertical tab channel, then its stops
    return stream.size() < 3 ? truncated(command, stream)
                             : read_stop_list(command, stream, 3, max_vertical_stops);
  }
  const std::size_t header = header_length(command);
  if (rest.size() < header) {
    return truncated(command, stream);
  }
  const std::size_t count = parameter_count(command, rest.first(header));
  if (rest.size() < count) {
    return truncated(command, stream);
  }
  return Command{command, true, rest.first(count), 2 + count, false};
}

}  // namespace

Command read_command(std::span<const std::uint8_t> stream, Charset charset) {
  const std::uint8_t code = command_code(stream[0], charset);
  if (code == escape_byte) {
    return read_escape(stream);
  }
  return Command{code, false, {}, 1, false};
}

}  // namespace cassette::preview
