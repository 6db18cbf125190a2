// Splits a printer byte stream into commands: a single byte, or an escape sequence with all
// the parameter bytes the printer takes for it, bit-image data included.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "preview/printer/character_table.h"

namespace cassette::preview {

inline constexpr std::uint8_t escape_byte = 0x1B;

struct Command {
  // The byte itself, or for an escape sequence the command byte after ESC; a byte that the
  // character table reads as a control code (the MX-80's 80 to 9F) arrives here as that code.
  std::uint8_t code = 0;
  bool escape = false;
  // For an escape sequence the bytes after the command byte; for a tab-stop list only the
  // stops, without the byte that ended the list.
  std::span<const std::uint8_t> parameters;
  std::size_t length = 1;  // bytes the command takes in the stream, at least 1
  bool truncated = false;  // the stream ended inside it: length is then the rest of the stream
};

// The command at the start of stream, which must not be empty.
Command read_command(std::span<const std::uint8_t> stream, Charset charset = Charset::mx80);

}  // namespace cassette::preview
