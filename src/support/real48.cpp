// support/real48.cpp: encoding and decoding of the 6-byte real.
#include "support/real48.h"

#include <cmath>

namespace support {

namespace {

constexpr int kBias = 129;
constexpr int kFractionBits = 39;
constexpr uint64_t kHiddenBit = uint64_t{1} << kFractionBits;  // the leading 1
constexpr uint64_t kFractionMask = kHiddenBit - 1;

Real48Bytes Pack(int exponent, uint64_t fraction, bool negative) {
  Real48Bytes b{};
  b[0] = static_cast<uint8_t>(exponent);
  for (int i = 1; i <= 5; ++i) b[static_cast<size_t>(i)] = static_cast<uint8_t>(fraction >> (8 * (i - 1)));
  if (negative) b[5] = static_cast<uint8_t>(b[5] | 0x80);
  return b;
}

}  // namespace

Real48Bytes EncodeReal48(long double value) {
  if (std::isnan(value) || value == 0.0L) return Real48Bytes{};
  const bool negative = std::signbit(value);
  if (std::isinf(value)) return Pack(255, kFractionMask, negative);
  int k = 0;
  // |value| = m * 2^k with m in [0.5, 1); the format's 1.f is 2m, so e = k + 128.
  const long double m = std::frexp(std::fabs(value), &k);
  // m * 2^40 is in [2^39, 2^40): exact in the 64-bit extended mantissa, then
  // rounded to the 40 bits the format keeps (hidden bit included).
  auto mantissa = static_cast<uint64_t>(std::nearbyint(std::ldexp(m, kFractionBits + 1)));
  int exponent = k + kBias - 1;
  if (mantissa == kHiddenBit << 1) {  // rounded up to the next power of two
    mantissa = kHiddenBit;
    ++exponent;
  }
  if (exponent <= 0) return Real48Bytes{};
  if (exponent > 255) return Pack(255, kFractionMask, negative);
  return Pack(exponent, mantissa & kFractionMask, negative);
}

long double DecodeReal48(const uint8_t* bytes) {
  const int exponent = bytes[0];
  if (exponent == 0) return 0.0L;
  uint64_t fraction = 0;
  for (int i = 5; i >= 1; --i) fraction = (fraction << 8) | bytes[i];
  fraction &= kFractionMask;
  // 2^(e - 129 - 39) for every exponent byte: multiplying the 40-bit
  // mantissa by an exact power of two is exact, and far cheaper than ldexp
  // in a scan that decodes the score of every player.
  static const std::array<long double, 256> kScale = [] {
    std::array<long double, 256> scale{};
    for (int e = 0; e < 256; ++e) scale[static_cast<size_t>(e)] = std::ldexp(1.0L, e - kBias - kFractionBits);
    return scale;
  }();
  const long double magnitude =
      static_cast<long double>(kHiddenBit | fraction) * kScale[static_cast<size_t>(exponent)];
  return (bytes[5] & 0x80) != 0 ? -magnitude : magnitude;
}

long double RoundToReal48(long double value) {
  const Real48Bytes b = EncodeReal48(value);
  return DecodeReal48(b.data());
}

}  // namespace support
