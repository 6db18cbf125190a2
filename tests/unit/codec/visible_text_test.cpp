#include "platform/codec/visible_text.h"

#include <gtest/gtest.h>

#include <string>

namespace cassette::testing {
namespace {

using namespace std::string_literals;

struct Case {
  std::string text;
  std::string shown;
};

class VisibleText : public ::testing::TestWithParam<Case> {};

TEST_P(VisibleText, HasNoControlCharacterLeft) {
  EXPECT_EQ(visible_text(GetParam().text), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, VisibleText,
    ::testing::Values(
        Case{"lp: request id is labels-7 (1 file(s))", "lp: request id is labels-7 (1 file(s))"},
        Case{"a\tb", "a\tb"},
        // A window title, a clear, the alternate screen, a return.
        Case{"A\x1b]0;PWNED\a\x1b[2J\x1b[?1049h\rB", "A^[]0;PWNED^G^[[2J^[[?1049h^MB"},
        Case{"before\0after"s, "before^@after"}, Case{"\x7f\x1f", "^?^_"},
        Case{"caf\xc3\xa9 \xe2\x86\x92 \xf0\x9f\x93\xbc",
             "caf\xc3\xa9 \xe2\x86\x92 \xf0\x9f\x93\xbc"},
        // The C1 CSI as UTF-8 and as a byte; a cut and an overlong character.
        Case{"\xc2\x9b"
             "2J",
             "\\xC2\\x9B2J"},
        Case{"\x9b"
             "2J",
             "\\x9B2J"},
        Case{"\xe2\x86", "\\xE2\\x86"}, Case{"\xc0\xaf", "\\xC0\\xAF"}));

}  // namespace
}  // namespace cassette::testing
