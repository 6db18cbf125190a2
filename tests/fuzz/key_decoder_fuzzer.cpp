// The type-ahead fed arbitrary bytes in arbitrary chunks at arbitrary times,
// and read at arbitrary times: every byte is taken into a key (or dropped as
// no key) or waits as the start of one, never more than one sequence's worth
// waits, and whatever waits is decided once its time is up, so that decoding
// never stalls.

#include <chrono>

#include "fuzz_input.h"
#include "platform/codec/key_decoder.h"

namespace cassette::testing {
namespace {

void check_bounds(const KeyDecoder& decoder) {
  require(decoder.pending() <= KeyDecoder::longest_sequence,
          "at most one sequence's worth of bytes waits");
  require(decoder.waiting() <= KeyDecoder::type_ahead, "the type-ahead holds at most its keys");
  require((decoder.pending() == 0) == !decoder.deadline().has_value(),
          "bytes that wait have a time at which they are decided");
}

// Each step: a byte of what to do and a byte of time in milliseconds; then
// either a chunk of up to 255 bytes that arrives, or a read of some keys.
void check(const std::uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  KeyDecoder decoder;
  TimePoint now{};
  while (!in.done()) {
    const std::uint8_t what = in.next();
    now += std::chrono::milliseconds(in.next());
    if (what & 1) {
      decoder.add(in.take(what >> 1), now);
    } else {
      for (int reads = what >> 1; reads > 0 && decoder.next(now); --reads) {
      }
      static_cast<void>(decoder.take_break());
    }
    check_bounds(decoder);
    if (const auto due = decoder.deadline(); due && now >= *due) {
      static_cast<void>(decoder.ready(now));
      require(decoder.pending() == 0, "bytes whose time is up are decided");
    }
  }
  // Once no more can come, everything is decided and every key can be read.
  now += escape_sequence_wait;
  while (decoder.next(now)) {
  }
  require(decoder.pending() == 0 && decoder.waiting() == 0, "nothing is left undecided");
}

}  // namespace
}  // namespace cassette::testing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  cassette::testing::check(data, size);
  return 0;
}
