// tests/support/real48_test.cpp: the 6-byte real against hand-worked bytes.
#include "support/real48.h"

#include <cmath>
#include <limits>
#include <random>

#include "common/door_test.h"

namespace {

using support::DecodeReal48;
using support::EncodeReal48;
using support::Real48Bytes;
using support::RoundToReal48;

// Adds nothing to DoorTest; the fixture only gives these tests a name.
class Real48Test : public rqtest::DoorTest {};

// Byte 0 holds the exponent, biased by 129, with a hidden leading 1. The top bit of byte 5 is the
// sign, and the other 39 bits are the fraction, low byte first. For example, 100 = 1.5625 * 2^6
// gives an exponent of 135 (0x87) and a fraction of binary .1001, so byte 5 is 0x48.
TEST_F(Real48Test, EncodesToTheHandWorkedBytes) {
  const long double inf = std::numeric_limits<long double>::infinity();
  const struct {
    long double value;
    Real48Bytes bytes;
  } kCases[] = {
      {0.0L, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
      {-0.0L, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
      {1.0L, {0x81, 0x00, 0x00, 0x00, 0x00, 0x00}},
      {-1.0L, {0x81, 0x00, 0x00, 0x00, 0x00, 0x80}},
      {0.5L, {0x80, 0x00, 0x00, 0x00, 0x00, 0x00}},
      {100.0L, {0x87, 0x00, 0x00, 0x00, 0x00, 0x48}},
      {-100.0L, {0x87, 0x00, 0x00, 0x00, 0x00, 0xC8}},
      {700.0L, {0x8A, 0x00, 0x00, 0x00, 0x00, 0x2F}},
      {5000.0L, {0x8D, 0x00, 0x00, 0x00, 0x40, 0x1C}},
      // 0.6 * 2^39 = 329853488332.8, rounded up to 0x4CCCCCCCCD
      {0.1L, {0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C}},
      // the largest whole number held exactly: 2^40 - 1
      {1099511627775.0L, {0xA8, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
      // exactly half a unit in the last place: ties go to the even fraction
      {1.0L + std::ldexp(1.0L, -40), {0x81, 0x00, 0x00, 0x00, 0x00, 0x00}},
      {1.0L + 3 * std::ldexp(1.0L, -40), {0x81, 0x02, 0x00, 0x00, 0x00, 0x00}},
      {1.0L + 0.6L * std::ldexp(1.0L, -39), {0x81, 0x01, 0x00, 0x00, 0x00, 0x00}},
      // rounding up carries into the exponent
      {2.0L - std::ldexp(1.0L, -41), {0x82, 0x00, 0x00, 0x00, 0x00, 0x00}},
      // range ends: the smallest value, underflow to 0, overflow held at the largest
      {std::ldexp(1.0L, -128), {0x01, 0x00, 0x00, 0x00, 0x00, 0x00}},
      {std::ldexp(1.0L, -129), {0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
      {-std::ldexp(1.0L, -200), {0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
      {1e39L, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
      {-1e300L, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {inf, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
      {-inf, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {std::numeric_limits<long double>::quiet_NaN(), {0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(EncodeReal48(c.value), c.bytes) << static_cast<double>(c.value);
  }
}

// An exponent byte of zero means zero, whatever the fraction and sign bytes hold.
TEST_F(Real48Test, DecodesTheHandWorkedBytesAndAnyExponentZeroAsZero) {
  const struct {
    Real48Bytes bytes;
    long double value;
  } kCases[] = {
      {{0x87, 0x00, 0x00, 0x00, 0x00, 0x48}, 100.0L},
      {{0x8A, 0x00, 0x00, 0x00, 0x00, 0x2F}, 700.0L},
      {{0x8D, 0x00, 0x00, 0x00, 0x40, 0x1C}, 5000.0L},
      {{0x87, 0x00, 0x00, 0x00, 0x00, 0xC8}, -100.0L},
      {{0x81, 0x00, 0x00, 0x00, 0x00, 0x80}, -1.0L},
      {{0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 0.0L},
      {{0x00, 0x12, 0x34, 0x56, 0x78, 0x9A}, 0.0L},
      {{0x01, 0x00, 0x00, 0x00, 0x00, 0x00}, std::ldexp(1.0L, -128)},
      {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, support::kReal48Max},
      {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, -support::kReal48Max},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(DecodeReal48(c.bytes.data()), c.value) << static_cast<double>(c.value);
  }
  // The largest value has an all-ones fraction, 2 - 2^-39, with exponent byte 255, which is
  // 2^(255-129) = 2^126.
  EXPECT_EQ(support::kReal48Max, std::ldexp(2.0L - std::ldexp(1.0L, -39), 126));
}

TEST_F(Real48Test, EveryNonZeroPatternSurvivesADecodeEncodeRoundTrip) {
  // A fixed seed gives the same 20000 patterns on every run.
  std::mt19937 gen(12345);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int i = 0; i < 20000; ++i) {
    Real48Bytes b{};
    for (auto& x : b) x = static_cast<uint8_t>(byte(gen));
    // An exponent of zero is replaced by 1. Such a pattern decodes to 0 and encodes as six zero
    // bytes, so it could not come back unchanged.
    if (b[0] == 0) b[0] = 1;
    EXPECT_EQ(EncodeReal48(DecodeReal48(b.data())), b);
  }
}

TEST_F(Real48Test, RoundingKeepsWholeScoresAndDropsExtendedPrecision) {
  // The hidden bit plus 39 fraction bits hold 40 significant bits, so every whole number up to
  // 2^40 - 1 survives unchanged, and so does its negative.
  for (long double score : {0.0L, 100.0L, 5000.0L, 1234567.0L, 9999999.0L, 1099511627775.0L}) {
    EXPECT_EQ(RoundToReal48(score), score);
    EXPECT_EQ(RoundToReal48(-score), -score);
  }
  // 2^40 + 1 needs 41 bits: it is a tie and goes to the even 2^40
  EXPECT_EQ(RoundToReal48(1099511627777.0L), 1099511627776.0L);
  // 0.1 = 1.6 * 2^-4, so one unit in the last place is 2^-43. Rounding to nearest keeps the error
  // within half of that.
  const long double tenth = RoundToReal48(0.1L);
  EXPECT_NE(tenth, 0.1L);
  EXPECT_LT(std::fabs(tenth - 0.1L), std::ldexp(1.0L, -43));
}

}  // namespace
