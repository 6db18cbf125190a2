/*
 * Pins the text helpers and the counting loop at the edges of their ranges: zero bytes, the
 * 32767-byte limit, empty texts and counts below zero. Refused calls run in a lambda under
 * error_of, so that the error's code can be compared like a result.
 */
#include "services/values/text.h"

#include <gtest/gtest.h>

#include <vector>

#include "services/values/count_loop.h"
#include "value_test_support.h"

namespace cassette::testing {
namespace {

TEST(TextLength, CountsBytes) {
  EXPECT_EQ(text_length(""), 0);
  // The length is given because a text made from the bare literal would end at its zero byte.
  EXPECT_EQ(text_length(Text("a\0b", 3)), 3);
  EXPECT_EQ(text_length(Text(32767, 'x')), 32767);
}

TEST(ConcatText, JoinsUpTo32767Bytes) {
  EXPECT_EQ(concat_text("ab", "cd"), "abcd");
  EXPECT_EQ(concat_text("", ""), "");
  // 16384 + 16383 is 32767, the longest text allowed; the next two cases are one byte over.
  EXPECT_EQ(text_length(concat_text(Text(16384, 'a'), Text(16383, 'b'))), 32767);
  EXPECT_EQ(error_of([] { concat_text(Text(16384, 'a'), Text(16384, 'b')); }),
            error_code::illegal_function_call);
  EXPECT_EQ(error_of([] { concat_text(Text(32767, 'a'), "b"); }),
            error_code::illegal_function_call);
}

TEST(CompareText, ComparesUnsignedBytes) {
  struct Case {
    Text a;
    Text b;
    int expected;
  };
  // 0x80 against 0x7f catches signed bytes, which would compare as -128 and 127. A text that
  // begins another sorts before it, even when the rest is one zero byte.
  const std::vector<Case> cases = {{"", "", 0},        {"b", "B", 1},         {"1", "1 ", -1},
                                   {"abc", "abd", -1}, {"abc", "abc", 0},     {"\x80", "\x7f", 1},
                                   {"\xff", "a", 1},   {Text("\0", 1), "", 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(compare_text(c.a, c.b), c.expected) << c.a << " vs " << c.b;
    EXPECT_EQ(compare_text(c.b, c.a), -c.expected) << c.b << " vs " << c.a;
  }
}

TEST(Blanks, GivesRunsOfBlanks) {
  EXPECT_EQ(blanks(0), "");
  EXPECT_EQ(blanks(3), "   ");
  EXPECT_EQ(error_of([] { blanks(-1); }), error_code::illegal_function_call);
}

TEST(RepeatChar, RepeatsTheFirstByte) {
  EXPECT_EQ(repeat_char(54, "_"), Text(54, '_'));
  EXPECT_EQ(repeat_char(3, "ab"), "aaa");
  EXPECT_EQ(repeat_char(0, "a"), "");
  // An empty text is refused even when the count asks for none of it.
  EXPECT_EQ(error_of([] { repeat_char(0, ""); }), error_code::illegal_function_call);
  EXPECT_EQ(error_of([] { repeat_char(-1, "a"); }), error_code::illegal_function_call);
}

TEST(CharText, GivesOneByte) {
  EXPECT_EQ(char_text(0), Text("\0", 1));
  EXPECT_EQ(char_text(65), "A");
  EXPECT_EQ(char_text(255), "\xff");
  EXPECT_EQ(error_of([] { char_text(256); }), error_code::illegal_function_call);
  EXPECT_EQ(error_of([] { char_text(-1); }), error_code::illegal_function_call);
}

// The limit comes by reference so that the body overwrites the very variable count_loop was given:
// with a limit of 3, a loop that read it again would run on past 3.
std::vector<double> passes(Number& limit) {
  std::vector<double> counters;
  count_loop(limit, [&](Number counter) {
    counters.push_back(counter.value());
    limit = num(100);  // changing the limit's variable does not move the end
  });
  return counters;
}

TEST(CountLoop, TakesItsLimitOnceAndTestsBeforeEveryPass) {
  // 2.5 gives 1 and 2, since 3 is past it.
  const std::vector<std::pair<double, std::vector<double>>> cases = {
      {0, {}}, {-3, {}}, {1, {1}}, {2.5, {1, 2}}, {3, {1, 2, 3}}};
  for (const auto& [limit, expected] : cases) {
    Number variable = num(limit);
    EXPECT_EQ(passes(variable), expected) << limit;
  }
}

}  // namespace
}  // namespace cassette::testing
