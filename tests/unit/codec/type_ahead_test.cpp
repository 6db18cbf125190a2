// The type-ahead under pastes and late reads: bounded, linear, dated by
// arrival, with Ctrl-C taken out as the break.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/codec/key_decoder.h"

namespace cassette::testing {
namespace {

constexpr TimePoint start{};

std::string drain(KeyDecoder& decoder, TimePoint now) {
  std::string codes;
  while (const std::optional<Key> key = decoder.next(now)) {
    codes += static_cast<char>(key->code);
  }
  return codes;
}

TEST(TypeAhead, APasteThatFitsALineIsKeptWhole) {
  KeyDecoder decoder;
  const std::string line(255, 'x');
  decoder.add(line + "\r", start);
  EXPECT_EQ(drain(decoder, start), line + "\r");
}

TEST(TypeAhead, AnOverflowKeepsTheStartAndTheLastKey) {
  KeyDecoder decoder;
  std::string paste;
  for (int i = 0; i < 100'000; ++i) {
    paste += static_cast<char>('a' + i % 26);
  }
  // Read in the terminal's chunks, the last key alone.
  for (std::size_t at = 0; at < paste.size(); at += 4096) {
    decoder.add(std::string_view(paste).substr(at, 4096), start);
  }
  decoder.add("3", start);
  const std::string kept = drain(decoder, start);
  ASSERT_EQ(kept.size(), KeyDecoder::type_ahead);
  EXPECT_EQ(kept.substr(0, KeyDecoder::type_ahead - 1),
            paste.substr(0, KeyDecoder::type_ahead - 1));
  EXPECT_EQ(kept.back(), '3');
}

TEST(TypeAhead, CtrlCIsTheBreakAheadOfEveryWaitingKey) {
  KeyDecoder decoder;
  decoder.add(
      "ab\x03"
      "c",
      start);
  EXPECT_TRUE(decoder.break_pending());
  EXPECT_TRUE(decoder.take_break());
  EXPECT_FALSE(decoder.take_break());
  EXPECT_EQ(drain(decoder, start), "abc");
  // Right after an Esc it is still the break, and the Esc its own key.
  decoder.add("\x1b\x03", start);
  EXPECT_TRUE(decoder.take_break());
  EXPECT_EQ(drain(decoder, start), "\x1b");
}

TEST(TypeAhead, BytesAreDatedWhenTheyArrive) {
  KeyDecoder decoder;
  // Esc, and x half a second later, both read only after that: two keys.
  decoder.add("\x1b", start);
  decoder.add("x", start + std::chrono::milliseconds(500));
  EXPECT_EQ(drain(decoder, start + std::chrono::seconds(2)), "\x1bx");
  // Within the sequence wait they are Alt-x.
  decoder.add("\x1b", start);
  decoder.add("x", start + escape_sequence_wait / 2);
  EXPECT_EQ(decoder.next(start + std::chrono::seconds(2)), (Key{0, 45}));
}

TEST(TypeAhead, AnEndlessSequenceIsDroppedAndDecodingGoesOn) {
  KeyDecoder decoder;
  decoder.add("\x1b[", start);
  for (int i = 0; i < 10'000; ++i) {
    decoder.add("1;", start);
    ASSERT_LE(decoder.pending(), KeyDecoder::longest_sequence);
  }
  // What follows the dropped start is typed text; nothing is left waiting.
  decoder.add("~q", start);
  EXPECT_EQ(decoder.pending(), 0U);
  EXPECT_EQ(drain(decoder, start).back(), 'q');
}

TEST(TypeAhead, TenMegabytesAtOnceAreTakenInOnePass) {
  KeyDecoder decoder;
  const std::string paste(10'000'000, 'x');
  decoder.add(paste, start);
  EXPECT_EQ(decoder.pending(), 0U);
  EXPECT_EQ(drain(decoder, start).size(), KeyDecoder::type_ahead);
}

}  // namespace
}  // namespace cassette::testing
