#pragma once

#include <array>
#include <compare>
#include <cstdint>

namespace cassette {

// An unsigned integer of 256 bits, wide enough for every exact product and
// quotient that number rounding and number display form (the widest is a
// 24-bit significand times 5^45, about 2^129). Results that would pass 256
// bits are a programming error.
class WideUint {
 public:
  constexpr WideUint() = default;
  constexpr WideUint(std::uint64_t value)  // NOLINT(google-explicit-constructor)
      : limbs_{static_cast<std::uint32_t>(value), static_cast<std::uint32_t>(value >> 32)} {}

  static constexpr int bits = 256;

  bool is_zero() const;
  // The number of bits up to the highest one bit; 0 for zero.
  int bit_length() const;
  bool bit(int index) const;
  void set_bit(int index);
  // Whether any of the lowest `count` bits is one.
  bool any_low_bits(int count) const;
  // The lowest 64 bits.
  std::uint64_t low64() const;

  WideUint shifted_left(int count) const;
  WideUint shifted_right(int count) const;

  friend WideUint operator+(const WideUint& a, const WideUint& b);
  friend WideUint operator*(const WideUint& a, const WideUint& b);
  // a - b for a >= b.
  friend WideUint operator-(const WideUint& a, const WideUint& b);
  friend std::strong_ordering operator<=>(const WideUint& a, const WideUint& b);

 private:
  static constexpr int limb_count = bits / 32;
  std::array<std::uint32_t, limb_count> limbs_{};  // least significant first
};

struct WideDivision {
  WideUint quotient;
  WideUint remainder;
};

// Exact division; the divisor must not be zero.
WideDivision divide(const WideUint& dividend, const WideUint& divisor);

// 5^n, exactly, for 0 <= n <= 110.
WideUint power_of_five(int n);

}  // namespace cassette
