/*
 * Implements 256-bit unsigned arithmetic on eight 32-bit limbs, lowest first, using 64-bit
 * intermediates to pass carries and borrows between limbs. Division is built from the shift,
 * comparison and subtraction, and powers of five from the multiplication. The operators return new
 * values and leave their operands unchanged. Preconditions are asserted, so a build with NDEBUG
 * does not check them.
 */
#include "services/values/wide_uint.h"

#include <bit>
#include <cassert>

namespace cassette {

bool WideUint::is_zero() const {
  return bit_length() == 0;
}

int WideUint::bit_length() const {
  for (int i = limb_count - 1; i >= 0; --i) {
    if (limbs_[i] != 0) {
      // With limb 1 equal to 5 and nothing above it, the length is 32 + 3 = 35.
      return i * 32 + std::bit_width(limbs_[i]);
    }
  }
  return 0;
}

// The index must lie in 0 to 255, here and in set_bit; neither checks it.
bool WideUint::bit(int index) const {
  return ((limbs_[index / 32] >> (index % 32)) & 1U) != 0;
}

void WideUint::set_bit(int index) {
  limbs_[index / 32] |= 1U << (index % 32);
}

bool WideUint::any_low_bits(int count) const {
  for (int i = 0; i < limb_count && count > 0; ++i, count -= 32) {
    // A full limb has its own case because shifting a 32-bit value by 32 is undefined. A count of
    // 40 tests all of limb 0, then the low 8 bits of limb 1.
    const std::uint32_t mask = count >= 32 ? ~0U : (1U << count) - 1U;
    if ((limbs_[i] & mask) != 0) {
      return true;
    }
  }
  return false;
}

std::uint64_t WideUint::low64() const {
  return (static_cast<std::uint64_t>(limbs_[1]) << 32) | limbs_[0];
}

WideUint WideUint::shifted_left(int count) const {
  assert(count >= 0 && bit_length() + count <= bits);
  WideUint result;
  const int whole = count / 32;
  const int part = count % 32;
  for (int i = limb_count - 1; i >= whole; --i) {
    std::uint64_t moved = static_cast<std::uint64_t>(limbs_[i - whole]) << part;
    // Bits pushed out of the limb below enter here. With part 0 nothing crosses over, and the
    // shift by 32 - part would be undefined.
    if (part != 0 && i - whole - 1 >= 0) {
      moved |= limbs_[i - whole - 1] >> (32 - part);
    }
    result.limbs_[i] = static_cast<std::uint32_t>(moved);
  }
  return result;
}

// Bits moved below position 0 are lost; any_low_bits(count), asked beforehand, tells whether one
// of them was set. A count of 256 or more gives zero.
WideUint WideUint::shifted_right(int count) const {
  assert(count >= 0);
  WideUint result;
  const int whole = count / 32;
  const int part = count % 32;
  for (int i = 0; i + whole < limb_count; ++i) {
    std::uint64_t moved = limbs_[i + whole] >> part;
    if (part != 0 && i + whole + 1 < limb_count) {
      moved |= static_cast<std::uint64_t>(limbs_[i + whole + 1]) << (32 - part);
    }
    result.limbs_[i] = static_cast<std::uint32_t>(moved);
  }
  return result;
}

WideUint operator+(const WideUint& a, const WideUint& b) {
  WideUint result;
  std::uint64_t carry = 0;
  for (int i = 0; i < WideUint::limb_count; ++i) {
    const std::uint64_t sum = static_cast<std::uint64_t>(a.limbs_[i]) + b.limbs_[i] + carry;
    result.limbs_[i] = static_cast<std::uint32_t>(sum);
    carry = sum >> 32;
  }
  assert(carry == 0);
  return result;
}

WideUint operator*(const WideUint& a, const WideUint& b) {
  assert(a.bit_length() + b.bit_length() <= WideUint::bits);
  WideUint result;
  for (int i = 0; i < WideUint::limb_count; ++i) {
    std::uint64_t carry = 0;
    for (int j = 0; i + j < WideUint::limb_count; ++j) {
      // Product, earlier digit and carry together reach at most 2^64 - 1, so the sum cannot
      // overflow.
      const std::uint64_t sum =
          static_cast<std::uint64_t>(a.limbs_[i]) * b.limbs_[j] + result.limbs_[i + j] + carry;
      result.limbs_[i + j] = static_cast<std::uint32_t>(sum);
      carry = sum >> 32;
    }
  }
  return result;
}

WideUint operator-(const WideUint& a, const WideUint& b) {
  assert(a >= b);
  WideUint result;
  std::uint64_t borrow = 0;
  for (int i = 0; i < WideUint::limb_count; ++i) {
    const std::uint64_t difference = static_cast<std::uint64_t>(a.limbs_[i]) - b.limbs_[i] - borrow;
    result.limbs_[i] = static_cast<std::uint32_t>(difference);
    // A negative difference wraps around in 64 bits and sets bit 32, which becomes the borrow: 0 -
    // 1 leaves a limb of all ones and borrows 1.
    borrow = (difference >> 32) & 1U;
  }
  return result;
}

std::strong_ordering operator<=>(const WideUint& a, const WideUint& b) {
  // The highest limb that differs decides, whatever the limbs below it hold.
  for (int i = WideUint::limb_count - 1; i >= 0; --i) {
    if (a.limbs_[i] != b.limbs_[i]) {
      return a.limbs_[i] <=> b.limbs_[i];
    }
  }
  return std::strong_ordering::equal;
}

WideDivision divide(const WideUint& dividend, const WideUint& divisor) {
  assert(!divisor.is_zero());
  // Binary long division: the operands are at most a few hundred bits.
  WideDivision result;
  // The remainder is below the divisor before each pass, so after doubling and taking in a bit one
  // subtraction is enough. For 13 / 3 the bits 1101 give quotient bits 0100 and remainder 1. A
  // zero dividend runs no pass and gives zero for both.
  for (int i = dividend.bit_length() - 1; i >= 0; --i) {
    result.remainder = result.remainder.shifted_left(1);
    if (dividend.bit(i)) {
      result.remainder.set_bit(0);
    }
    result.quotient = result.quotient.shifted_left(1);
    if (result.remainder >= divisor) {
      result.remainder = result.remainder - divisor;
      result.quotient.set_bit(0);
    }
  }
  return result;
}

WideUint power_of_five(int n) {
  assert(n >= 0 && n <= 110);
  WideUint result(1);
  for (int i = 0; i < n; ++i) {
    result = result * WideUint(5);
  }
  return result;
}

}  // namespace cassette
