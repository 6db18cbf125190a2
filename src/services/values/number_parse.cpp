#include "services/values/number_parse.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

#include "services/values/number_rounding.h"

namespace cassette {

namespace {

// The characters of a typed line that count: blanks, tabs and line feeds are
// passed over wherever they stand, and letters are taken in upper case.
class LineReader {
 public:
  explicit LineReader(const Text& line) : line_(line) {}

  bool at_end() {
    skip_blanks();
    return position_ == line_.size();
  }
  // The next character, or 0 at the end of the line.
  char peek() {
    if (at_end()) {
      return '\0';
    }
    return ascii_upper(line_[position_]);
  }
  void advance() {
    skip_blanks();
    ++position_;
  }
  // Takes the next character if it is one of `choices`.
  bool take_any_of(std::string_view choices) {
    if (at_end() || choices.find(peek()) == std::string_view::npos) {
      return false;
    }
    advance();
    return true;
  }

 private:
  void skip_blanks() {
    while (position_ < line_.size() &&
           (line_[position_] == ' ' || line_[position_] == '\t' || line_[position_] == '\n')) {
      ++position_;
    }
  }

  const Text& line_;
  std::size_t position_ = 0;
};

// The value of c as a digit of `base`, or -1.
int digit_value(char c, int base) {
  int value = -1;
  if (c >= '0' && c <= '9') {
    value = c - '0';
  } else if (c >= 'A' && c <= 'F') {
    value = c - 'A' + 10;
  }
  return value < base ? value : -1;
}

// A constant as read: sign, mantissa m and decimal exponent e, the value
// being m x 10^e; or a constant of more than 16 bits.
struct Constant {
  bool negative = false;
  std::uint64_t mantissa = 0;
  int exponent = 0;
  bool too_wide = false;
};

// "&H...", "&O..." or "&...": a 16-bit pattern read as a signed number.
void read_based(LineReader& reader, Constant& constant) {
  int base = 8;
  if (reader.take_any_of("H")) {
    base = 16;
  } else {
    reader.take_any_of("O");
  }
  constexpr std::uint32_t widest_pattern = 0xFFFF;
  std::uint32_t pattern = 0;
  for (int digit = 0; (digit = digit_value(reader.peek(), base)) >= 0; reader.advance()) {
    pattern = pattern * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(digit);
    if (pattern > widest_pattern) {
      constant.too_wide = true;
      pattern &= widest_pattern;
    }
  }
  constexpr std::uint32_t sign_bit = 0x8000;
  constant.negative = pattern >= sign_bit;
  constant.mantissa = constant.negative ? 2 * sign_bit - pattern : pattern;
}

// A sign, then digits with at most one point. Digits are taken into the
// mantissa while it is below 6553 x 2^48, so that 10 m + 9 still fits in 64
// bits; a later digit is dropped, one other than 0 setting the lowest bit.
void read_decimal(LineReader& reader, Constant& constant) {
  if (reader.peek() == '-' || reader.peek() == '+') {
    constant.negative = reader.peek() == '-';
    reader.advance();
  }
  constexpr std::uint64_t mantissa_limit = std::uint64_t{6553} << 48;
  bool after_point = false;
  for (;;) {
    if (!after_point && reader.take_any_of(".")) {
      after_point = true;
      continue;
    }
    const int digit = digit_value(reader.peek(), 10);
    if (digit < 0) {
      return;
    }
    reader.advance();
    if (constant.mantissa < mantissa_limit) {
      constant.mantissa = 10 * constant.mantissa + static_cast<std::uint64_t>(digit);
      constant.exponent -= after_point ? 1 : 0;
    } else {
      constant.mantissa |= digit != 0 ? 1 : 0;
      constant.exponent += after_point ? 0 : 1;
    }
  }
}

// "E" or "D", a sign and digits; the magnitude stops growing at 32767.
void read_exponent(LineReader& reader, Constant& constant) {
  bool negative = false;
  if (reader.peek() == '-' || reader.peek() == '+') {
    negative = reader.peek() == '-';
    reader.advance();
  }
  constexpr int largest_exponent = 32767;
  int magnitude = 0;
  for (int digit = 0; (digit = digit_value(reader.peek(), 10)) >= 0; reader.advance()) {
    magnitude = std::min(largest_exponent, 10 * magnitude + digit);
  }
  constant.exponent += negative ? -magnitude : magnitude;
}

// m x 10^e as a number. A mantissa below 2^24 is a number as it stands and is
// multiplied or divided by 10^|e| held to 24 bits, the result rounded once;
// a wider mantissa goes the same way at 56 bits, the result then rounded to
// the number type.
ParsedNumber value_of(const Constant& constant) {
  constexpr int highest_exponent = 38;
  constexpr int lowest_exponent = -55;
  if (constant.exponent > highest_exponent) {
    return {ParsedNumber::Outcome::overflow, {}};
  }
  if (constant.exponent < lowest_exponent || constant.mantissa == 0) {
    return {ParsedNumber::Outcome::number, {}};
  }
  const int precision = constant.mantissa < (std::uint64_t{1} << 24) ? 24 : 56;
  const BinaryValue mantissa = round_to_bits({constant.mantissa, 0, false}, precision);
  const BinaryValue power = round_to_bits(power_of_ten(std::abs(constant.exponent)), precision);
  const BinaryValue scaled =
      constant.exponent >= 0 ? multiply(mantissa, power) : divide(mantissa, power, precision);
  const std::optional<Number> result =
      nearest_number(constant.negative, round_to_bits(scaled, precision));
  if (!result) {
    return {ParsedNumber::Outcome::overflow, {}};
  }
  return {ParsedNumber::Outcome::number, *result};
}

}  // namespace

ParsedNumber parse_number_item(const Text& line) {
  LineReader reader(line);
  Constant constant;
  if (reader.take_any_of("&")) {
    read_based(reader, constant);
  } else {
    read_decimal(reader, constant);
  }
  // After a base-16 constant an "E" or "D" has already been read as a digit,
  // so only a type mark can follow it there.
  if (!reader.take_any_of("%#!") && reader.take_any_of("ED")) {
    read_exponent(reader, constant);
  }
  if (!reader.at_end()) {
    return {ParsedNumber::Outcome::refused, {}};
  }
  if (constant.too_wide) {
    return {ParsedNumber::Outcome::overflow, {}};
  }
  return value_of(constant);
}

}  // namespace cassette
