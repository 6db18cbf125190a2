/*
 * Feeds terminal bytes to the key decoder and checks the PC keys that come out. A table covers
 * whole inputs: plain characters, control keys, escape sequences of several terminals, Alt
 * combinations and UTF-8, along with broken or unknown input. The timing tests then follow a lone
 * Esc or a sequence that arrives in pieces. The decoder gets the time as an argument to its calls,
 * so the tests choose arrival and reading times freely and nothing really waits.
 */
#include "platform/codec/key_decoder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

namespace cassette {

// Keys read as the PC's two bytes in a failure.
void PrintTo(const Key& key, std::ostream* out) {
  *out << '{' << int{key.code} << ',' << int{key.scan} << '}';
}

namespace testing {
namespace {

// A key that has a character code; its scan byte is zero.
Key code(std::uint8_t c) {
  return {c, 0};
}
// A key without a character, such as F1 or an arrow: the code is zero and the scan byte tells
// which one it is.
Key scan(std::uint8_t s) {
  return {0, s};
}

// All the keys that the bytes give once no more can come.
std::vector<Key> keys_of(std::string_view bytes) {
  // The bytes are all dated at the start but read one full wait later, so a trailing Esc counts as
  // the Esc key and an unfinished sequence is given up.
  KeyDecoder decoder;
  const TimePoint start{};
  decoder.add(bytes, start);
  std::vector<Key> keys;
  while (const std::optional<Key> key = decoder.next(start + escape_sequence_wait)) {
    keys.push_back(*key);
  }
  return keys;
}

struct Case {
  const char* what;
  // A string rather than a literal pointer, so that a case can hold a NUL byte. Where a letter or
  // digit that is also a hex digit follows an escape such as \x1b, the literal is split, or the
  // compiler would read it as part of the escape.
  std::string bytes;
  std::vector<Key> keys;
};

// Names the case in a failure in place of a dump of its fields.
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.what;
}

class KeyBytes : public ::testing::TestWithParam<Case> {};

// Input that gives no key must not swallow what follows. After "\x1b[1" the byte 0x1A ends the
// sequence and still arrives as key 26, and in broken UTF-8 the x that cuts a character short is
// still typed. An Esc before a complete sequence is a key of its own.
TEST_P(KeyBytes, GiveThePcKeys) {
  EXPECT_EQ(keys_of(GetParam().bytes), GetParam().keys);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Keys, KeyBytes, ::testing::Values(
    Case{"letters and digits", "aZ3 ", {code('a'), code('Z'), code('3'), code(' ')}},
    Case{"Enter is CR", "\r", {code(13)}},
    Case{"Ctrl-J is LF", "\n", {code(10)}},
    Case{"Backspace as DEL", "\x7f", {code(8)}},
    Case{"Backspace as Ctrl-H", "\x08", {code(8)}},
    Case{"Ctrl keys arrive as their codes", "\x1a\x13\x11\x1c\x16",
         {code(26), code(19), code(17), code(28), code(22)}},
    Case{"Tab", "\t", {code(9)}},
    Case{"Ctrl-@ is the PC's NUL key", std::string(1, '\0'), {scan(3)}},
    Case{"Esc alone", "\x1b", {code(27)}},
    Case{"two Escs", "\x1b\x1b", {code(27), code(27)}},
    Case{"Esc before a sequence", "\x1b\x1b[A", {code(27), scan(72)}},
    Case{"Esc before a control key", "\x1b\x1a\x1b\r", {code(27), code(26), code(27), code(13)}},
    Case{"F1-F4 in SS3 form", "\x1bOP\x1bOQ\x1bOR\x1bOS", {scan(59), scan(60), scan(61), scan(62)}},
    Case{"F1-F4 in CSI form", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~", {scan(59), scan(60), scan(61), scan(62)}},
    Case{"F5-F10", "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
         {scan(63), scan(64), scan(65), scan(66), scan(67), scan(68)}},
    Case{"the Linux console's F1-F5", "\x1b[[A\x1b[[E", {scan(59), scan(63)}},
    Case{"Shift, Ctrl and Alt with F1", "\x1b[1;2P\x1b[1;5P\x1b[1;3P", {scan(84), scan(94), scan(104)}},
    Case{"Ctrl-F10", "\x1b[21;5~", {scan(103)}},
    Case{"arrows", "\x1b[A\x1b[B\x1b[C\x1b[D", {scan(72), scan(80), scan(77), scan(75)}},
    Case{"arrows in application mode", "\x1bOA\x1bOD", {scan(72), scan(75)}},
    Case{"Home and End in three forms", "\x1b[H\x1b[F\x1bOH\x1bOF\x1b[1~\x1b[4~\x1b[7~\x1b[8~",
         {scan(71), scan(79), scan(71), scan(79), scan(71), scan(79), scan(71), scan(79)}},
    Case{"Ins Del PgUp PgDn", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {scan(82), scan(83), scan(73), scan(81)}},
    Case{"Ctrl-Left and Ctrl-Right", "\x1b[1;5D\x1b[1;5C", {scan(115), scan(116)}},
    Case{"Ctrl-End Ctrl-PgDn Ctrl-Home", "\x1b[1;5F\x1b[6;5~\x1b[1;5H", {scan(117), scan(118), scan(119)}},
    Case{"rxvt's Ctrl keys", "\x1bOd\x1bOc\x1b[8^\x1b[6^\x1b[7^",
         {scan(115), scan(116), scan(117), scan(118), scan(119)}},
    Case{"Shift leaves the cursor keys alone", "\x1b[1;2D\x1b[2$", {scan(75), scan(82)}},
    Case{"Shift-Tab", "\x1b[Z", {scan(15)}},
    Case{"the keypad in application mode", "\x1bOM\x1bOp\x1bOy\x1bOk", {code(13), code('0'), code('9'), code('+')}},
    Case{"Alt with letters", "\x1b" "a\x1bZ\x1bq\x1bm", {scan(30), scan(44), scan(16), scan(50)}},
    Case{"Alt-O, ESC O with nothing after it", "\x1bO", {scan(24)}},
    Case{"keys with no PC code are dropped", "\x1b[1;5A\x1b[1;3D\x1b[23~\x1b[200~\x1b[99;5u", {}},
    Case{"Alt with a non-letter is dropped", "\x1b" "1x", {code('x')}},
    Case{"an unknown final byte is dropped", "\x1b[5zq", {code('q')}},
    Case{"a sequence broken by a control byte", "\x1b[1\x1a", {code(26)}},
    Case{"a sequence cut short is dropped", "\x1b[1;", {}},
    Case{"huge parameters", "\x1b[99999999999999999999~a", {code('a')}},
    Case{"typed UTF-8 that the PC set has", "\xc3\xa9\xc3\x87\xe2\x96\x91\xc2\xa0",
         {code(0x82), code(0x80), code(0xB0), code(0xFF)}},
    Case{"PC aliases: beta, mu", "\xce\xb2\xce\xbc", {code(0xE1), code(0xE6)}},
    Case{"UTF-8 that the PC set lacks", "\xe2\x82\xac\xf0\x9f\x98\x80", {unmatched_character, unmatched_character}},
    Case{"glyphs of control codes are not typed", "\xe2\x99\xaa\xe2\x8c\x82", {unmatched_character, unmatched_character}},
    Case{"broken UTF-8 is dropped", "\x80\xc3x\xe2\x82\xc0\xafy", {code('x'), code('y')}},
    Case{"overlong UTF-8 and surrogates are dropped", "\xe0\x80\xa9\xed\xa0\x80z", {code('z')}},
    Case{"UTF-8 cut short is dropped", "\xe2\x96", {}}),
    [](const ::testing::TestParamInfo<Case>& info) {
      std::string name;
      for (const char* c = info.param.what; *c != '\0'; ++c) {
        // GoogleTest accepts only letters, digits and underscores in a test name, so "F1-F4 in SS3
        // form" becomes F1_F4_in_SS3_form. Names must be unique, so two labels may not differ in
        // punctuation alone.
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      }
      return name;
    });
// clang-format on

class EscapeTiming : public ::testing::Test {
 protected:
  // New for each test, so no bytes or deadlines carry over.
  KeyDecoder decoder;
  const TimePoint start{};
};

TEST_F(EscapeTiming, ALoneEscWaitsForTheRestOfASequence) {
  decoder.add("\x1b", start);
  EXPECT_FALSE(decoder.ready(start));
  EXPECT_EQ(decoder.deadline(), start + escape_sequence_wait);
  // The deadline itself is inclusive: one clock unit earlier there is no key, at the deadline
  // there is.
  EXPECT_EQ(decoder.next(start + escape_sequence_wait - Duration{1}), std::nullopt);
  EXPECT_EQ(decoder.next(start + escape_sequence_wait), code(27));
  EXPECT_EQ(decoder.deadline(), std::nullopt);
}

TEST_F(EscapeTiming, ASequenceMayArriveInPieces) {
  const TimePoint later = start + escape_sequence_wait / 2;
  decoder.add("\x1b[", start);
  decoder.add("1;5", later);
  // The second piece restarted the wait, so the moment at which the first alone would have expired
  // passes without a key.
  EXPECT_EQ(decoder.next(start + escape_sequence_wait), std::nullopt);
  EXPECT_EQ(decoder.deadline(), later + escape_sequence_wait);
  decoder.add("D", later + escape_sequence_wait / 2);
  // The final byte completes Ctrl-Left, which comes out at once, ahead of the new deadline.
  EXPECT_EQ(decoder.next(later + escape_sequence_wait / 2), scan(115));
}

TEST_F(EscapeTiming, KeysBeforeAnUnfinishedSequenceComeAtOnce) {
  // Only the Esc has to wait; the two letters ahead of it are complete and must not be held back
  // with it.
  decoder.add("ab\x1b", start);
  EXPECT_EQ(decoder.next(start), code('a'));
  EXPECT_EQ(decoder.next(start), code('b'));
  EXPECT_FALSE(decoder.ready(start));
}

TEST_F(EscapeTiming, AnEmptyQueueHasNoDeadline) {
  EXPECT_FALSE(decoder.ready(start));
  // No deadline means that nothing is undecided, so passing time alone will not produce a key.
  EXPECT_EQ(decoder.deadline(), std::nullopt);
  decoder.add("\x1b[200~", start);  // dropped at once, nothing left to wait for
  EXPECT_FALSE(decoder.ready(start));
  EXPECT_EQ(decoder.deadline(), std::nullopt);
}

}  // namespace
}  // namespace testing
}  // namespace cassette
