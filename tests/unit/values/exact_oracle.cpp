/*
 * Works out, with MPFR and GMP, the results expected when numbers are added, multiplied, read from
 * text and written as text. Sums and products are rounded once to 24 bits and then checked against
 * the number range. Reading turns the characters into an integer and a power of ten, scales the
 * one by the other in rounded steps and ends in the same range check. Writing uses integers alone,
 * so its digits are exact until they are cut to seven.
 */
#include "exact_oracle.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

namespace cassette::testing {

namespace {

using Outcome = ParsedNumber::Outcome;

// A 24-bit value, already rounded, checked against the number type's range:
// above (2^24 - 1) x 2^103 an overflow, below 2^-128 zero.
Expectation in_range(mpfr_srcptr rounded) {
  Real largest(24);
  Real smallest(24);
  mpfr_set_ui_2exp(largest, 16777215, 103, MPFR_RNDN);
  mpfr_set_ui_2exp(smallest, 1, -128, MPFR_RNDN);
  if (mpfr_cmpabs(rounded, largest) > 0) {
    return {Outcome::overflow, 0};
  }
  if (mpfr_zero_p(rounded) || mpfr_cmpabs(rounded, smallest) < 0) {
    return {Outcome::number, 0};
  }
  // A double holds 24 bits exactly, so this conversion does not round again.
  return {Outcome::number, mpfr_get_d(rounded, MPFR_RNDN)};
}

using Operation = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t);

// The operands get 53 bits, enough for a double unchanged, so the operation's own result is the
// one rounding.
Expectation oracle_arithmetic(Operation operation, double a, double b) {
  Real x(53);
  Real y(53);
  Real result(24);
  mpfr_set_d(x, a, MPFR_RNDN);
  mpfr_set_d(y, b, MPFR_RNDN);
  operation(result, x, y, MPFR_RNDN);
  return in_range(result);
}

}  // namespace

// Reads an optional sign or & prefix, digits, then a type sign or an exponent. An empty line is
// the number 0.
Expectation oracle_parse(const Text& line) {
  // Blanks, tabs and line feeds count nowhere, so they go first.
  std::string s;
  for (const char c : line) {
    if (c != ' ' && c != '\t' && c != '\n') {
      s += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
  }
  std::size_t at = 0;
  const auto next_is = [&](std::string_view set) {
    return at < s.size() && set.find(s[at]) != std::string_view::npos;
  };
  const auto span = [&](std::string_view set) {
    const std::size_t start = at;
    while (next_is(set)) {
      ++at;
    }
    return s.substr(start, at - start);
  };

  bool negative = false;
  bool hexadecimal = false;
  bool too_wide = false;
  mpz_class m;
  long e = 0;
  if (next_is("&")) {
    ++at;
    int base = 8;
    std::string_view digits = "01234567";
    if (next_is("H")) {
      ++at;
      base = 16;
      digits = "0123456789ABCDEF";
      hexadecimal = true;
    } else if (next_is("O")) {
      ++at;
    }
    const std::string written = span(digits);
    const mpz_class pattern = written.empty() ? mpz_class(0) : mpz_class(written, base);
    too_wide = pattern > 0xFFFF;
    // The upper half of the 16-bit patterns is negative, as in two's complement: &HFFFF gives
    // 0x10000 - 0xFFFF = 1 with the sign set, so -1.
    negative = !too_wide && pattern >= 0x8000;
    m = negative ? mpz_class(0x10000 - pattern) : pattern;
  } else {
    if (next_is("+-")) {
      negative = s[at++] == '-';
    }
    const std::string whole = span("0123456789");
    std::string fraction;
    if (next_is(".")) {
      ++at;
      fraction = span("0123456789");
    }
    // Below this limit another digit still fits in 64 bits, since ten times 6553 * 2^48 is less
    // than 2^64.
    const mpz_class limit = mpz_class(6553) << 48;
    for (const bool after_point : {false, true}) {
      for (const char c : after_point ? fraction : whole) {
        if (m < limit) {
          m = 10 * m + (c - '0');
          e -= after_point ? 1 : 0;
        } else {
          // Once m is full, a further non-zero digit only sets the lowest bit, recording that
          // something followed; whole digits that are dropped raise the exponent instead.
          m |= c != '0' ? 1 : 0;
          e += after_point ? 0 : 1;
        }
      }
    }
  }
  if (next_is("%#!")) {
    ++at;
  } else if (!hexadecimal && next_is("ED")) {
    ++at;
    bool exponent_negative = false;
    if (next_is("+-")) {
      exponent_negative = s[at++] == '-';
    }
    const std::string written = span("0123456789");
    // No digits count as 0, so "1E" reads as 1. The cap keeps a long exponent within what a long
    // can hold.
    const mpz_class magnitude =
        written.empty() ? mpz_class(0) : std::min(mpz_class(written, 10), mpz_class(32767));
    e += exponent_negative ? -magnitude.get_si() : magnitude.get_si();
  }
  // Leftover characters refuse the line before its size is considered, so a malformed number is
  // never an overflow.
  if (at != s.size()) {
    return {Outcome::refused, 0};
  }
  // Tested before the zero check below: "0E39" is an overflow although its digits are zero.
  if (too_wide || e > 38) {
    return {Outcome::overflow, 0};
  }
  if (e < -55 || m == 0) {
    return {Outcome::number, 0};
  }
  // The precision sets how the three steps below round: m up to 16777215 works in 24 bits,
  // anything larger in 56. Power and quotient are rounded separately, so the result can differ
  // from the nearest 24-bit value.
  const mpfr_prec_t precision = m < (mpz_class(1) << 24) ? 24 : 56;
  Real mantissa(precision);
  Real power(precision);
  Real scaled(precision);
  Real single(24);
  mpfr_set_z(mantissa, m.get_mpz_t(), MPFR_RNDN);
  mpfr_ui_pow_ui(power, 10, static_cast<unsigned long>(std::labs(e)), MPFR_RNDN);
  if (e >= 0) {
    mpfr_mul(scaled, mantissa, power, MPFR_RNDN);
  } else {
    mpfr_div(scaled, mantissa, power, MPFR_RNDN);
  }
  mpfr_set(single, scaled, MPFR_RNDN);
  if (negative) {
    mpfr_neg(single, single, MPFR_RNDN);
  }
  return in_range(single);
}

Expectation oracle_add(double a, double b) {
  return oracle_arithmetic(mpfr_add, a, b);
}

Expectation oracle_multiply(double a, double b) {
  return oracle_arithmetic(mpfr_mul, a, b);
}

Text oracle_number_text(double x) {
  // Zero has to leave here: the loop that strips trailing zeros would empty its digits and read
  // past them.
  if (x == 0) {
    return " 0";
  }
  // |x| = significand x 2^exponent is a finite decimal: its digits, and the
  // decimal exponent of the last of them.
  int binary_exponent = 0;
  const double fraction = std::frexp(std::fabs(x), &binary_exponent);
  // Exact for values of at most 24 significant bits, where the scaled fraction is a whole number.
  const mpz_class significand(static_cast<unsigned long>(std::ldexp(fraction, 24)));
  binary_exponent -= 24;
  mpz_class exact = significand;
  long last = 0;
  if (binary_exponent >= 0) {
    exact <<= binary_exponent;
  } else {
    mpz_class five_power;
    // Since 2^-k is 5^k * 10^-k, multiplying by a power of five leaves an integer and a decimal
    // exponent. For 0.5 that is 2^23 * 5^24 = 5 * 10^23 with last at -24, which ends as " .5".
    mpz_ui_pow_ui(five_power.get_mpz_t(), 5, static_cast<unsigned long>(-binary_exponent));
    exact *= five_power;
    last = binary_exponent;
  }
  std::string digits = exact.get_str();
  if (digits.size() > 7) {
    // Seven digits, the eighth deciding: half a unit or more goes up.
    const bool up = digits[7] >= '5';
    last += static_cast<long>(digits.size()) - 7;
    mpz_class kept(digits.substr(0, 7), 10);
    kept += up ? 1 : 0;
    digits = kept.get_str();
    // Rounding 9999999 up gives 10000000; its final zero is dropped and the exponent raised to
    // stay at seven digits.
    if (digits.size() > 7) {
      digits.pop_back();
      ++last;
    }
  }
  while (digits.back() == '0') {
    digits.pop_back();
    ++last;
  }
  const long n = static_cast<long>(digits.size());
  Text text(1, x < 0 ? '-' : ' ');
  // Plain notation needs the last digit within seven decimal places and at most seven digits
  // before the point. 9999999 qualifies, while ten million has n + last = 8 and becomes " 1E+07".
  if (last >= -7 && n + last <= 7) {
    if (last >= 0) {
      return text + digits + std::string(static_cast<std::size_t>(last), '0');
    }
    if (n + last >= 1) {
      return text + digits.insert(static_cast<std::size_t>(n + last), ".");
    }
    // The value is below one: digits "5" with last at -2 need one zero after the point, giving
    // ".05".
    return text + "." + std::string(static_cast<std::size_t>(-(n + last)), '0') + digits;
  }
  const long first = last + n - 1;
  text += digits.substr(0, 1);
  if (n > 1) {
    text += "." + digits.substr(1);
  }
  const std::string power = std::to_string(std::labs(first));
  return text + (first >= 0 ? "E+" : "E-") + (power.size() < 2 ? "0" : "") + power;
}

}  // namespace cassette::testing
