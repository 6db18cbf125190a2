// The printer's character table: what it makes of the bytes 80 to FF. A setting of the
// printer, as its switches or its panel give it, which no command of the stream changes.
#pragma once

#include <cstdint>
#include <optional>

namespace cassette::preview {

enum class Charset {
  // The MX-80's: 80 to 9F are the control codes 00 to 1F again, and A0 to FE print the
  // characters of 20 to 7E in italics.
  mx80,
  // The PC character set, as an Epson printer set to its PC 437 table prints it: 80 to FE are
  // its accented letters, symbols and graphics, and FF a blank.
  pc437,
};

// The code the printer acts on for a byte: a control code from 00 to 1F, or the byte.
std::uint8_t command_code(std::uint8_t byte, Charset charset);

// What a byte that is not a control code prints: a character of the dot-matrix font (20 to
// 7E, and in PC 437 80 to FE), in italics or not. None for DEL, which prints nothing.
struct PrintedCharacter {
  char code = ' ';
  bool italic = false;
};
std::optional<PrintedCharacter> printed_character(std::uint8_t byte, Charset charset);

}  // namespace cassette::preview
