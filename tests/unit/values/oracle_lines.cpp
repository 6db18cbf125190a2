/*
 * Makes random input lines for number conversion that crowd around the places where rounding,
 * range and syntax decisions change. Several generators work out a mantissa m and an exponent e
 * with exact arithmetic and let decimal() write m x 10^e in one of many spellings; others put the
 * line together as text. mutated() changes one character in the output of another generator, and
 * scattered() adds blanks and flips letter case. All draws share one random state, so the lines
 * depend on the seed and on the order of calls.
 */
#include "oracle_lines.h"

#include <cctype>
#include <cstdlib>
#include <vector>

#include "exact_oracle.h"

namespace cassette::testing {

namespace {

mpz_class power_of_two(unsigned long n) {
  return mpz_class(1) << n;
}

// Mantissas below this have every digit taken.
mpz_class all_digits_taken() {
  // A mantissa below this was below 6553 x 2^48 before its last digit. The bound is 65530 x 2^48,
  // just under 2^64, so such a mantissa also fits in 64 bits.
  return (mpz_class(6553) << 48) * 10;
}

// 10^n rounded to `bits` bits (nearest, ties to even), exactly.
mpq_class rounded_power_of_ten(unsigned long n, mpfr_prec_t bits) {
  Real power(bits);
  mpfr_ui_pow_ui(power, 10, n, MPFR_RNDN);
  mpz_class significand;
  // The significand comes back filled to the full precision: 1000 at 24 bits is 16384000 x 2^-14.
  // Small powers thus have a negative exponent and are divided back.
  const mpfr_exp_t exponent = mpfr_get_z_2exp(significand.get_mpz_t(), power);
  mpq_class value(significand);
  if (exponent >= 0) {
    value *= mpq_class(power_of_two(static_cast<unsigned long>(exponent)));
  } else {
    value /= mpq_class(power_of_two(static_cast<unsigned long>(-exponent)));
  }
  return value;
}

// The odd factor of the numerator of an exact binary value.
mpz_class odd_part(const mpq_class& value) {
  mpz_class odd = value.get_num();
  // Zero stays even under the shift and would never leave this loop, so the value must not be
  // zero.
  while (mpz_even_p(odd.get_mpz_t())) {
    odd >>= 1;
  }
  return odd;
}

}  // namespace

OracleLines::OracleLines(unsigned long seed) : random_(gmp_randinit_default) {
  random_.seed(seed);
}

unsigned long OracleLines::below(unsigned long n) {
  return mpz_class(random_.get_z_range(mpz_class(n))).get_ui();
}

mpz_class OracleLines::random_bits(unsigned long bits) {
  return random_.get_z_bits(bits);
}

mpz_class OracleLines::odd_multiplier(const mpz_class& factor, unsigned long bits) {
  // The product with factor has to lie from 2^bits to 2^(bits + 1) - 1; with both factors odd it
  // is then halfway between two values of `bits` bits. For factor 125 and 24 bits, low is 134218,
  // made 134219, and high is 268435, which leaves 67109 odd choices. A result of 0 means that
  // there is none.
  mpz_class low = (power_of_two(bits) + factor - 1) / factor;
  const mpz_class high = (power_of_two(bits + 1) - 1) / factor;
  if (mpz_even_p(low.get_mpz_t())) {
    ++low;
  }
  if (low > high) {
    return 0;
  }
  const mpz_class choices = (high - low) / 2 + 1;
  return low + 2 * mpz_class(random_.get_z_range(choices));
}

mpz_class OracleLines::shifted_into(const mpz_class& u, const mpz_class& low,
                                    const mpz_class& high) {
  std::vector<unsigned long> shifts;
  // Shifting u leaves the odd part of its products alone, so a halfway case stays one. If u is 0
  // or no shift fits the range, the result is 0.
  for (unsigned long i = 0; u != 0 && i < 72; ++i) {
    const mpz_class shifted = u << i;
    if (shifted >= low && shifted < high) {
      shifts.push_back(i);
    }
  }
  return shifts.empty() ? mpz_class(0) : mpz_class(u << shifts[below(shifts.size())]);
}

mpz_class OracleLines::scaled(const mpz_class& t, const mpq_class& factor, unsigned long bits) {
  mpq_class x = mpq_class(t) * factor;
  // The difference of the bit lengths gives the size of x to within one bit, so scaling by 2^k
  // leaves `bits` bits or one more.
  const long k =
      static_cast<long>(bits) - (static_cast<long>(mpz_sizeinbase(x.get_num_mpz_t(), 2)) -
                                 static_cast<long>(mpz_sizeinbase(x.get_den_mpz_t(), 2)));
  if (k >= 0) {
    x *= mpq_class(power_of_two(static_cast<unsigned long>(k)));
  } else {
    x /= mpq_class(power_of_two(static_cast<unsigned long>(-k)));
  }
  // Rounds to the nearest integer with halves up: 5/2 gives (10 + 2) / 4 = 3.
  return (2 * x.get_num() + x.get_den()) / (2 * x.get_den());
}

Text OracleLines::decimal(const mpz_class& m, long e, bool negative) {
  std::string digits = m.get_str();
  if (chance(15)) {
    digits.insert(0, std::string(1 + below(4), '0'));
  }
  const std::size_t point = chance(40) ? digits.size() : below(digits.size() + 1);
  // Digits behind the point are paid back in the exponent: m = 125 and e = -1 with the point after
  // the first digit give 1.25 and written = 1, which is still 12.5.
  const long written = e + static_cast<long>(digits.size() - point);
  Text line = negative ? "-" : chance(10) ? "+" : "";
  line += digits.substr(0, point);
  if (point < digits.size() || chance(10)) {
    line += "." + digits.substr(point);
  }
  if (written == 0 && chance(50)) {
    if (chance(30)) {
      line += "!#%"[below(3)];
    }
    return line;
  }
  line += "EeDd"[below(4)];
  if (written < 0) {
    line += '-';
  } else if (chance(30)) {
    line += '+';
  }
  if (chance(10)) {
    line += "00";
  }
  return line + std::to_string(std::labs(written));
}

Text OracleLines::long_digits() {
  const unsigned long length = 20 + below(45);
  std::string digits;
  switch (below(4)) {
    case 0:
      digits = std::to_string(1 + below(9));
      break;
    case 1:  // next to the accumulation limit
      digits = mpz_class((mpz_class(6553) << 48) + below(41) - 20).get_str();
      break;
    case 2:  // zeros after the leading digits, then perhaps one other digit that is dropped
      digits = std::to_string(1 + below(999));
      digits += std::string(length - digits.size(), '0');
      if (chance(70)) {
        digits[19 + below(length - 19)] = static_cast<char>('1' + below(9));
      }
      break;
    default: {
      // Twenty taken digits whose 56-bit rounding is halfway, and which then
      // lie on a 24-bit halfway point: whether the dropped digits set the
      // lowest bit decides the result. The dropped digits come after the
      // point, so that they leave the exponent alone.
      const mpz_class halfway = (2 * (random_bits(23) + power_of_two(23)) + 1) << 39;
      // m has 64 bits, so 56-bit values lie 256 apart and 128 is half a step. With nothing but
      // zeros dropped, the tie goes to the even side, which is halfway itself.
      const mpz_class m = halfway + 128;
      if (m >= all_digits_taken()) {
        return long_digits();
      }
      Text line = m.get_str() + ".";
      line += chance(30) ? std::string(1 + below(5), '0') : std::to_string(below(100000));
      return chance(50) ? line : line + "E0";
    }
  }
  while (digits.size() < length) {
    digits += static_cast<char>('0' + below(10));
  }
  // Aim at values between 10^-45 and 10^40.
  const long first_digit_exponent = static_cast<long>(below(86)) - 45;
  // The last of n digits stands n - 1 places below the first: 25 digits with first_digit_exponent
  // 0 give e = -24.
  return decimal(mpz_class(digits, 10),
                 first_digit_exponent - static_cast<long>(digits.size()) + 1);
}

Text OracleLines::halfway_24() {
  // Products past 10^38 overflow whatever m is, so they stop there.
  const bool product = chance(50);
  const long magnitude = 1 + static_cast<long>(below(product ? 38 : 55));
  const mpq_class power = rounded_power_of_ten(static_cast<unsigned long>(magnitude), 24);
  const mpz_class limit = power_of_two(24);
  mpz_class m;
  long e = magnitude;
  if (product) {
    // m x f with m x odd(f) an odd number of 25 bits: exactly halfway.
    m = shifted_into(odd_multiplier(odd_part(power), 24), 1, limit);
    if (chance(30)) {
      // The cast comes first because below() returns an unsigned value, and 0 - 1 would wrap.
      m += static_cast<long>(below(3)) - 1;
    }
  } else {
    // m / f next to an odd 25-bit number times a power of two.
    e = -magnitude;
    const mpz_class halfway = power_of_two(24) + 2 * random_bits(23) + 1;
    m = scaled(halfway, power, 20 + below(5));
    m += static_cast<long>(below(5)) - 2;
  }
  if (m <= 0 || m >= limit) {
    m = 1 + random_bits(24) % (limit - 1);
  }
  return decimal(m, e);
}

Text OracleLines::halfway_56() {
  const mpz_class low = power_of_two(24);
  const mpz_class high = all_digits_taken();
  mpz_class m;
  long e = 0;
  switch (below(6)) {
    case 0: {  // m itself halfway at 56 bits, or next to it
      const unsigned long length = 57 + below(7);
      // A 56-bit number with its top bit set is moved up to `length` bits, where its step is
      // 2^(length - 56); the added power is half of that.
      m = ((random_bits(55) + power_of_two(55)) << (length - 56)) + power_of_two(length - 57);
      // At 57 bits the neighbours of a halfway mantissa are exact 56-bit values, so only longer
      // ones are nudged.
      if (length > 57 && chance(40)) {
        m += static_cast<long>(below(3)) - 1;
      }
      e = chance(50) ? 0 : static_cast<long>(below(41)) - 20;
      break;
    }
    case 1: {  // m exact or halfway at 56 bits where that value is halfway at 24 bits
      const unsigned long length = 57 + below(7);
      const mpz_class halfway = (2 * (random_bits(23) + power_of_two(23)) + 1) << (length - 25);
      // Half the distance between 56-bit values. With length 60 it is 8: offsets up to 7 vanish in
      // a rounding to 56 bits and leave the 24-bit tie, while 8 is a tie at 56 bits as well.
      const mpz_class step = power_of_two(length - 57);
      const mpz_class offsets[] = {0,        1,    -1,    step - 1,
                                   1 - step, step, -step, random_bits(length - 57) % step};
      m = halfway + offsets[below(8)];
      break;
    }
    case 2: {  // M x P exactly halfway at 56 bits
      e = 1 + static_cast<long>(below(38));
      const mpq_class power = rounded_power_of_ten(static_cast<unsigned long>(e), 56);
      m = shifted_into(odd_multiplier(odd_part(power), 56), low, high);
      break;
    }
    case 3:  // mantissas at the edge between the two ways
      // Gives 16777215 to 16777218 and returns at once, since the check after the switch would
      // replace 16777215.
      return decimal(power_of_two(24) + static_cast<long>(below(4)) - 1,
                     static_cast<long>(below(94)) - 55);
    default: {  // M x P or M / P next to a halfway point at 56 or at 24 bits
      e = static_cast<long>(below(94)) - 55;
      const unsigned long bits = chance(50) ? 56 : 24;
      const mpz_class halfway = power_of_two(bits) + 2 * random_bits(bits - 1) + 1;
      const mpq_class power = rounded_power_of_ten(static_cast<unsigned long>(std::labs(e)), 56);
      // Solves for m: with e >= 0 the line means M x P, so the target is divided by P; otherwise
      // it is multiplied by P.
      m = scaled(halfway, e >= 0 ? 1 / power : power, 25 + below(39));
      m += static_cast<long>(below(5)) - 2;
      break;
    }
  }
  if (m < low || m >= high) {
    m = low + random_bits(63) % (high - low);
  }
  return decimal(m, e);
}

Text OracleLines::range_edges() {
  Real target(256);
  switch (below(5)) {
    case 0:  // the largest magnitude
      mpfr_set_ui_2exp(target, 16777215, 103, MPFR_RNDN);
      break;
    case 1:  // halfway between it and 2^128
      mpfr_set_ui_2exp(target, 33554431, 102, MPFR_RNDN);
      break;
    case 2:  // the smallest magnitude
      mpfr_set_ui_2exp(target, 1, -128, MPFR_RNDN);
      break;
    case 3:  // halfway below it: from here on, rounding reaches it
      mpfr_set_ui_2exp(target, 33554431, -153, MPFR_RNDN);
      break;
    default:  // halfway above it
      mpfr_set_ui_2exp(target, 16777217, -152, MPFR_RNDN);
      break;
  }
  const mpfr_rnd_t modes[] = {MPFR_RNDN, MPFR_RNDD, MPFR_RNDU};
  const std::size_t count = 2 + below(25);
  mpfr_exp_t exponent = 0;
  // The digits stand behind an implied point, so as an integer they take the exponent less count.
  // For 2^-128 with 4 digits rounded to nearest, 2939 and exponent -38 give e = -42.
  char* written = mpfr_get_str(nullptr, &exponent, 10, count, target, modes[below(3)]);
  mpz_class m(written, 10);
  mpfr_free_str(written);
  long e = exponent - static_cast<long>(count);
  if (chance(10)) {
    m /= 10;
    ++e;
  }
  // Moves up to 3 units of the last digit to either side of the edge; a short m can drop to 0 or
  // less, hence the 1 below.
  m += static_cast<long>(below(7)) - 3;
  return decimal(m > 0 ? m : mpz_class(1), e);
}

Text OracleLines::exponent_edges() {
  const long e = chance(50) ? 35 + static_cast<long>(below(7)) : -59 + static_cast<long>(below(7));
  switch (below(4)) {
    case 0:
      // Even a zero depends on its exponent: 0E38 is a number and 0E39 an overflow.
      return decimal(0, e);
    case 1: {  // a mantissa of up to 20 digits, all of them taken
      mpz_class m = random_bits(1 + below(64));
      return decimal(m > 0 ? m : mpz_class(1), e);
    }
    case 2: {  // dropped digits add to the sum
      const unsigned long length = 21 + below(20);
      Text line = std::to_string(1 + below(9));
      while (line.size() < length) {
        line += static_cast<char>('0' + below(10));
      }
      // If 20 digits are taken, the dropped ones raise the exponent back to e: length 25 and e =
      // 38 give E33, and 33 + 5 = 38.
      return line + "E" + std::to_string(e - static_cast<long>(length) + 20);
    }
    default: {  // exponent parts past the largest magnitude
      const char* const parts[] = {"32766",       "32767",         "32768",         "40000",
                                   "99999999999", "0000000000038", "0000000000039", "000"};
      return std::to_string(below(100)) + (chance(50) ? "E" : "D") + (chance(50) ? "-" : "") +
             parts[below(8)];
    }
  }
}

Text OracleLines::based() {
  const unsigned long patterns[] = {0,       1,       0x7FFE,  0x7FFF,         0x8000,
                                    0x8001,  0xFFFE,  0xFFFF,  0x10000,        0x10001,
                                    0x1FFFF, 0x12345, 0xFFFFF, below(0x10000), below(0x100000)};
  const unsigned long pattern = patterns[below(15)];
  const int bases[] = {16, 8, 8};
  const char* const prefixes[] = {"&H", "&O", "&"};
  const unsigned long form = below(3);
  Text line = chance(5) ? (chance(50) ? "-" : "+") : "";
  line += prefixes[form];
  line += std::string(below(3) == 0 ? below(6) : 0, '0');
  // A zero pattern may leave its digits out, since a prefix alone reads as 0.
  if (pattern != 0 || chance(70)) {
    line += mpz_class(pattern).get_str(bases[form]);
  }
  switch (below(8)) {
    case 0:
      line += "!#%"[below(3)];
      break;
    case 1:
      // After &H the letters E and D are digits, so &H1 with E5 is the constant &H1E5, 485, and
      // has no exponent.
      line += (chance(50) ? "E" : "D") + std::to_string(below(45));
      break;
    case 2:
      line += ".,G8+-&"[below(7)];
      break;
    default:
      break;
  }
  return line;
}

Text OracleLines::mutated() {
  Text line;
  switch (below(6)) {
    case 0:
      line = long_digits();
      break;
    case 1:
      line = halfway_24();
      break;
    case 2:
      line = halfway_56();
      break;
    case 3:
      line = range_edges();
      break;
    case 4:
      line = exponent_edges();
      break;
    default:
      line = based();
      break;
  }
  const std::string_view alphabet = "0123456789.+-EeDdHhOo&%#!,\"aZ$";
  const char c = alphabet[below(alphabet.size())];
  // This can be one past the end, a place only the insertion uses; the other two changes then
  // leave the line as it is.
  const std::size_t at = below(line.size() + 1);
  switch (below(3)) {
    case 0:
      line.insert(at, 1, c);
      break;
    case 1:
      if (at < line.size()) {
        line[at] = c;
      }
      break;
    default:
      if (at < line.size()) {
        line.erase(at, 1);
      }
      break;
  }
  return line;
}

Text OracleLines::scattered(Text line) {
  if (chance(30)) {
    for (unsigned long n = 1 + below(4); n > 0; --n) {
      // The size is read anew for each blank, so one can land anywhere, even inside a number or a
      // prefix.
      line.insert(below(line.size() + 1), 1, " \t\n "[below(4)]);
    }
  }
  if (chance(30)) {
    for (char& c : line) {
      if (std::isalpha(static_cast<unsigned char>(c)) != 0 && chance(50)) {
        c = static_cast<char>(std::islower(static_cast<unsigned char>(c)) != 0
                                  ? std::toupper(static_cast<unsigned char>(c))
                                  : std::tolower(static_cast<unsigned char>(c)));
      }
    }
  }
  return line;
}

}  // namespace cassette::testing
