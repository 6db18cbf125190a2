/*
 * Sorts each byte into control code or printed character; printed_character asks command_code
 * first, so a byte acted on as a control code never prints too.
 */
#include "preview/printer/character_table.h"

namespace cassette::preview {
namespace {

constexpr std::uint8_t high_bit = 0x80;
constexpr std::uint8_t first_printable = 0x20;
constexpr std::uint8_t delete_code = 0x7F;
constexpr std::uint8_t pc_blank = 0xFF;  // the PC's no-break space

}  // namespace

std::uint8_t command_code(std::uint8_t byte, Charset charset) {
  const auto low = static_cast<std::uint8_t>(byte & ~high_bit);
  // 9B becomes 1B (ESC) with the MX-80 table but stays 9B, a printable character, with PC 437.
  return charset == Charset::mx80 && low < first_printable ? low : byte;
}

std::optional<PrintedCharacter> printed_character(std::uint8_t byte, Charset charset) {
  const auto low = static_cast<std::uint8_t>(byte & ~high_bit);
  if (command_code(byte, charset) < first_printable || byte == delete_code) {
    return std::nullopt;
  }
  if (charset == Charset::pc437) {
    return PrintedCharacter{static_cast<char>(byte == pc_blank ? ' ' : byte), false};
  }
  // Catches FF, which the test for plain 7F above lets through.
  if (low == delete_code) {
    return std::nullopt;
  }
  // C1 gives 41, an italic A.
  return PrintedCharacter{static_cast<char>(low), byte >= high_bit};
}

}  // namespace cassette::preview
