// platform/telnet.h: just enough of the telnet protocol for a caller whose
// line is a telnet socket handed down by the BBS.
//
// The BBS has done the negotiation; the door only keeps it out of the byte
// stream the game sees, and escapes 0xFF (a CP437 character the art uses) on
// the way out. Portable: the posix line uses it, the unit tests check it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

constexpr uint8_t kTelnetIac = 0xFF;

enum class TelnetState : uint8_t {
  Data,      // ordinary bytes
  Cr,        // after a CR: a NUL or LF that follows belongs to it
  Iac,       // after IAC
  Option,    // after IAC WILL/WONT/DO/DONT: the option byte
  Sub,       // inside IAC SB ... IAC SE
  SubIac,    // IAC inside a subnegotiation
};

// Takes the telnet commands out of n received bytes, writing the caller's
// data to out (at most n bytes) and returning how many. IAC IAC gives one
// 0xFF; CR NUL and CR LF give CR. The state carries a sequence that is split
// between two reads.
size_t TelnetDecode(TelnetState& state, const uint8_t* in, size_t n, uint8_t* out);

// Appends one byte of the door's output, doubling IAC.
void TelnetEncode(uint8_t b, std::string& out);

}  // namespace platform
