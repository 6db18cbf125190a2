#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "services/values/number_rounding.h"
#include "services/values/text.h"

namespace cassette {

namespace {

constexpr int shown_digits = 7;
constexpr std::uint64_t least_seven_digits = 1'000'000;
constexpr std::uint64_t past_seven_digits = 10'000'000;

// The magnitude times 10^scale, rounded to a whole number with a half going
// up, computed exactly.
std::uint64_t scaled_rounded(const BinaryValue& magnitude, int scale) {
  // significand x 2^exponent x 10^scale = significand x 5^scale x 2^(exponent + scale)
  WideUint numerator = magnitude.significand;
  WideUint denominator(1);
  if (scale >= 0) {
    numerator = numerator * power_of_five(scale);
  } else {
    denominator = power_of_five(-scale);
  }
  const int twos = magnitude.exponent + scale;
  if (twos >= 0) {
    numerator = numerator.shifted_left(twos);
  } else {
    denominator = denominator.shifted_left(-twos);
  }
  const WideDivision division = divide(numerator, denominator);
  const bool round_up = division.remainder.shifted_left(1) >= denominator;
  return division.quotient.low64() + (round_up ? 1 : 0);
}

Text two_digits(int n) {
  return {static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
}

}  // namespace

Text number_to_text(Number x) {
  Text text(1, x.value() < 0 ? '-' : ' ');
  if (x.value() == 0) {
    return text + '0';
  }
  const BinaryValue magnitude = magnitude_of(x);
  // The decimal exponent of the first shown digit: the estimate from the
  // logarithm is corrected by the exact seven-digit rounding. A carry through
  // nines (9999999.5 becoming 10000000) moves it up one as well.
  int first_exponent = static_cast<int>(std::floor(std::log10(std::fabs(x.value()))));
  std::uint64_t digits = scaled_rounded(magnitude, shown_digits - 1 - first_exponent);
  while (digits < least_seven_digits || digits >= past_seven_digits) {
    first_exponent += digits < least_seven_digits ? -1 : 1;
    digits = scaled_rounded(magnitude, shown_digits - 1 - first_exponent);
  }
  int last_exponent = first_exponent - (shown_digits - 1);
  while (digits % 10 == 0) {
    digits /= 10;
    ++last_exponent;
  }
  const std::string d = std::to_string(digits);
  const int n = static_cast<int>(d.size());
  if (last_exponent >= -7 && n + last_exponent <= shown_digits) {
    if (last_exponent >= 0) {
      text += d + std::string(static_cast<std::size_t>(last_exponent), '0');
    } else if (n + last_exponent >= 1) {
      const auto whole_digits = static_cast<std::size_t>(n + last_exponent);
      text += d.substr(0, whole_digits) + '.' + d.substr(whole_digits);
    } else {
      text += '.' + std::string(static_cast<std::size_t>(-(n + last_exponent)), '0') + d;
    }
    return text;
  }
  text += d.front();
  if (n > 1) {
    text += '.' + d.substr(1);
  }
  text += first_exponent >= 0 ? "E+" : "E-";
  return text + two_digits(std::abs(first_exponent));
}

}  // namespace cassette
