// support/real48.h: the 6-byte real in which the game's files keep scores.
//
// Layout: byte 0 is the exponent e biased by 129 (e = 0 means 0); bytes 1-5
// hold a 39-bit fraction f, least significant byte first; bit 7 of byte 5 is
// the sign. Value = (-1)^sign * 2^(e - 129) * (1 + f / 2^39). In memory the
// values are long double (the extended arithmetic), rounded to this format
// wherever they are stored.
#pragma once

#include <array>
#include <cstdint>

namespace support {

using Real48Bytes = std::array<uint8_t, 6>;

// Largest magnitude the format holds: (2^40 - 1) * 2^87, about 1.7e38.
inline constexpr long double kReal48Max = 1099511627775.0L * 154742504910672534362390528.0L;

// The nearest 6-byte real (ties to even). Values too small for the format
// (below 2^-128 after rounding) become 0; values too large, and infinities,
// become the largest value of their sign; NaN becomes 0.
Real48Bytes EncodeReal48(long double value);
// The value of any 6 bytes (exponent 0 is 0, whatever the other bytes hold).
long double DecodeReal48(const uint8_t* bytes);
// value as it comes back after being stored as a 6-byte real.
long double RoundToReal48(long double value);

}  // namespace support
