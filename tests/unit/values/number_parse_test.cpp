/*
 * Pins down typed number conversion with one table for each outcome: a number, a refusal, an
 * overflow. Only the first table checks values, and a failing row prints its line in quotes so
 * that blanks at its ends show.
 */
#include "services/values/number_parse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "value_test_support.h"

namespace cassette::testing {
namespace {

using Outcome = ParsedNumber::Outcome;

struct AcceptedCase {
  Text line;
  double value;
};

TEST(ParseNumberItem, AcceptsEveryConstantForm) {
  // Blanks drop out wherever they stand. Constants after & are 16-bit patterns read as signed, so
  // &H8000 is 32768 - 65536 = -32768. Values keep 24 bits: near 123456789 the step is 8, and
  // 15432098.625 steps go to 15432099 x 8 = 123456792.
  const std::vector<AcceptedCase> cases = {
      {"", 0},
      {"   ", 0},
      {"\t\n ", 0},
      {"12", 12},
      {"1 2", 12},
      {"1 2 3", 123},
      {"- 5", -5},
      {"2.5", 2.5},
      {".5", 0.5},
      {"5.", 5},
      {"-3", -3},
      {"+3", 3},
      {"-", 0},
      {".", 0},
      {"1E3", 1000},
      {"1d3", 1000},
      {"1e+3", 1000},
      {"25E-2", 0.25},
      {"1E", 1},
      {"1E-", 1},
      {"E5", 0},
      {"12!", 12},
      {"12#", 12},
      {"12%", 12},
      {"1.5!", 1.5},
      {"&H10", 16},
      {"&h1f", 31},
      {"&HFFFF", -1},
      {"&H7FFF", 32767},
      {"&H8000", -32768},
      {"&H000FFFF", -1},
      {"&HFE", 254},
      {"&HDE", 222},
      {"&HFF!", 255},
      {"&17", 15},
      {"&O17", 15},
      {"&o177777", -1},
      {"&", 0},
      {"&H", 0},
      {"&O", 0},
      {"& H 1 0", 16},
      {"&17E2", 1500},
      {"&O177777E1", -10},
      {"123456789", 123456792},
      {"16777217", 16777216},
      {"16777219", 16777220},
      {"0.1", 0.1f},
      {"1E10", 1e10},
      {"1E11", 1e11f},
      {"1.7E38", std::ldexp(8381647.0, 104)},
      {"1.7014117E38", std::ldexp(16777215.0, 103)},
      {"3E-39", std::ldexp(4281743.0, -150)},
      {"1E-39", 0},
      {"1E-56", 0},
      {"0E-40", 0},
      {"0E38", 0},
      {"1E-99999", 0},
      {"00000000000000000000000000012", 12},
      {"0.00000000000000000000000000012E27", 0.12f},
      {"1.5E-7", 1.5e-7f},
      {"-0", 0},
  };
  for (const auto& c : cases) {
    const ParsedNumber parsed = parse_number_item(c.line);
    EXPECT_EQ(parsed.outcome, Outcome::number) << '"' << c.line << '"';
    EXPECT_EQ(parsed.value.value(), c.value) << '"' << c.line << '"';
  }
}

TEST(ParseNumberItem, RefusesLeftOverCharacters) {
  // Left-over characters win over a value out of range: &H10000 alone overflows, but &H10000X is
  // refused. The length given with "1\0" keeps the zero byte, at which a plain literal would end.
  for (const Text& line : std::vector<Text>{
           "12abc", "1.2.3",     "1,2", "abc",          "12!!",  "12!E3",   "1E3!", "1E3.",
           "1E3.5", "--5",       "+-5", "-&H10",        "&H1G",  "&8",      "&O8",  "1\"",
           "1&",    "1 E 3 4 -", "$",   Text("1\0", 2), "1E--3", "&H10000X"}) {
    EXPECT_EQ(parse_number_item(line).outcome, Outcome::refused) << '"' << line << '"';
  }
}

TEST(ParseNumberItem, ReportsOverflow) {
  // The exponent limit holds for a zero mantissa as well, so 0E39 overflows where 0E38 is 0.
  // Blanks still drop out: 1.701412E38 1 has the exponent 381.
  for (const Text& line : std::vector<Text>{
           "&H10000", "&O200000", "&377777", "1E39", "0E39", "3.4E38", "-3.4E38",
           // The shown text of the largest magnitude lies above it by more than half a step.
           "1.701412E+38", "1.701412E38 1", "1E99999", "340282366920938463463374607431768211456",
           ".00000000000000000000000000000000000000000000000000000001E95"}) {
    EXPECT_EQ(parse_number_item(line).outcome, Outcome::overflow) << '"' << line << '"';
  }
}

}  // namespace
}  // namespace cassette::testing
