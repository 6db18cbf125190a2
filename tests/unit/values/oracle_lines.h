#pragma once

#include <gmpxx.h>

#include <string>

#include "services/values/text.h"

namespace cassette::testing {

// Typed lines aimed at the places where number conversion can go wrong, made
// from a fixed seed so that every run checks the same lines.
class OracleLines {
 public:
  explicit OracleLines(unsigned long seed);

  // Digit strings past the accumulation limit, with dropped digits before and
  // after the point.
  Text long_digits();
  // Mantissas below 2^24 whose product with 10^e held to 24 bits is an exact
  // halfway case, or whose quotient lies right next to one.
  Text halfway_24();
  // Mantissas of 2^24 or more at exact or near halfway cases of each 56-bit
  // rounding and of the final rounding to 24 bits, and mantissas next to 2^24.
  Text halfway_56();
  // Decimal texts next to the largest magnitude, the smallest one and the
  // points where rounding crosses them.
  Text range_edges();
  // Exponent sums next to 38 and -55, and exponent parts past 32767.
  Text exponent_edges();
  // Base-8 and base-16 constants around the 16-bit edge.
  Text based();
  // One of the above with a character inserted, replaced or removed.
  Text mutated();

  // The line with blanks, tabs and line feeds scattered through it and its
  // letters in either case.
  Text scattered(Text line);

 private:
  unsigned long below(unsigned long n);
  bool chance(unsigned long percent) { return below(100) < percent; }
  mpz_class random_bits(unsigned long bits);
  // A random odd u with u x factor in [2^bits, 2^(bits + 1)); 0 when none.
  mpz_class odd_multiplier(const mpz_class& factor, unsigned long bits);
  // u x 2^i for a random i that puts the result in [low, high); 0 when none.
  mpz_class shifted_into(const mpz_class& u, const mpz_class& low, const mpz_class& high);
  // The nearest whole number to t x factor x 2^k, with k chosen to give it
  // about `bits` bits.
  mpz_class scaled(const mpz_class& t, const mpq_class& factor, unsigned long bits);
  // m x 10^e written as a decimal constant: sign, digits with the point
  // anywhere, leading zeros, and an exponent part that makes up for the point.
  Text decimal(const mpz_class& m, long e, bool negative);
  Text decimal(const mpz_class& m, long e) { return decimal(m, e, chance(20)); }

  gmp_randclass random_;
};

}  // namespace cassette::testing
