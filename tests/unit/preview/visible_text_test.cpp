#include "output/visible_text.h"

#include <gtest/gtest.h>

#include <string>

namespace cassette::preview::testing {
namespace {

TEST(VisibleText, ControlCharactersCannotActOnTheTerminal) {
  const struct {
    std::string text;
    std::string shown;
  } cases[] = {
      {"Begalabel M-1000", "Begalabel M-1000"},
      {"\x1B]0;PWNED\x07\x1B[2J", "^[]0;PWNED^G^[[2J"},
      {std::string("a\0b", 3), "a^@b"},
      {"tab\there\r\n\x7F", "tab^Ihere^M^J^?"},
      {"caf\xC3\xA9 \xE2\x86\x92 \xF0\x9F\x93\xBC", "caf\xC3\xA9 \xE2\x86\x92 \xF0\x9F\x93\xBC"},
      {"\xC2\x9B"
       "2J",
       "\\xC2\\x9B2J"},                     // CSI as a C1 control character
      {"\x9B\xFF\xC3", "\\x9B\\xFF\\xC3"},  // not UTF-8, and a character cut short
      {"\xC0\xAF\xED\xA0\x80", "\\xC0\\xAF\\xED\\xA0\\x80"},  // overlong, a surrogate
  };
  for (const auto& entry : cases) {
    EXPECT_EQ(output::visible(entry.text), entry.shown);
  }
}

}  // namespace
}  // namespace cassette::preview::testing
