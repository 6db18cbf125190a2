// Any typed line converts to a number of the number type, is refused, or
// overflows, and does so exactly as the exact-arithmetic oracle says.

#include <cmath>
#include <stdexcept>

#include "exact_oracle.h"
#include "fuzz_input.h"
#include "services/console/line_editor.h"
#include "services/values/number_parse.h"

namespace cassette::testing {
namespace {

// Gives each fuzz input, taken as one typed line, to both the parser and the oracle and requires
// the same outcome from them. When that outcome is a number, its value must also lie within the
// two bounds set here, fit the number type and equal the oracle's value.
constexpr double largest = 0x0.FFFFFFp127;  // about 1.7014117E38
constexpr double smallest = 0x1p-128;

// Number::exact is called just for its refusal: std::invalid_argument becomes false, and its
// result is dropped.
bool has_number_form(double value) {
  try {
    Number::exact(value);
    return true;
  } catch (const std::invalid_argument&) {
    return false;
  }
}

void check(const Text& line) {
  const ParsedNumber parsed = parse_number_item(line);
  const Expectation expected = oracle_parse(line);
  require(parsed.outcome == expected.outcome, "the outcome is the oracle's");
  if (parsed.outcome != ParsedNumber::Outcome::number) {
    return;
  }
  const double value = parsed.value.value();
  require(std::isfinite(value), "a number is finite");
  require(std::fabs(value) <= largest, "a number is at most the largest magnitude");
  require(value == 0 || std::fabs(value) >= smallest, "a number is zero or at least 2^-128");
  // -0.0 compares equal to 0.0, so the oracle comparison below would let it through; the sign bit
  // has to be tested.
  require(!(value == 0 && std::signbit(value)), "zero has no sign");
  require(has_number_form(value), "a number has at most 24 significant bits");
  require(value == expected.value, "the value is the oracle's");
}

}  // namespace
}  // namespace cassette::testing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Longer inputs are passed over, not cut.
  if (size <= static_cast<std::size_t>(cassette::max_line_length)) {
    cassette::testing::check(cassette::testing::bytes_of(data, size));
  }
  return 0;
}
