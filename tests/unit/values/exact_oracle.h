#pragma once

#include <gmpxx.h>
#include <mpfr.h>

#include "services/values/number_parse.h"
#include "services/values/text.h"

namespace cassette::testing {

// An MPFR variable of a fixed precision.
class Real {
 public:
  explicit Real(mpfr_prec_t precision) { mpfr_init2(value_, precision); }
  ~Real() { mpfr_clear(value_); }
  Real(const Real&) = delete;
  Real& operator=(const Real&) = delete;

  operator mpfr_ptr() { return value_; }           // NOLINT(google-explicit-constructor)
  operator mpfr_srcptr() const { return value_; }  // NOLINT(google-explicit-constructor)

 private:
  mpfr_t value_;
};

// What a computation gives: a value of the number type, or an overflow (a
// refusal only for typed lines).
struct Expectation {
  ParsedNumber::Outcome outcome = ParsedNumber::Outcome::number;
  double value = 0;
  friend bool operator==(const Expectation&, const Expectation&) = default;
};

// The rules of the number type and of typed number conversion, computed
// independently of the program: exact integers (GMP) and correctly rounded
// operations (MPFR) at the precision each rule names.
Expectation oracle_parse(const Text& line);
Expectation oracle_add(double a, double b);
Expectation oracle_multiply(double a, double b);
Text oracle_number_text(double x);

}  // namespace cassette::testing
