// platform/telnet.cpp: telnet command filtering and IAC escaping.
#include "platform/telnet.h"

namespace platform {

namespace {
constexpr uint8_t kSe = 240;    // end of subnegotiation
constexpr uint8_t kSb = 250;    // start of subnegotiation
constexpr uint8_t kWill = 251;  // WILL, WONT, DO, DONT: 251-254, each with an option byte
constexpr uint8_t kDont = 254;
constexpr uint8_t kCr = 13;
constexpr uint8_t kLf = 10;
}  // namespace

size_t TelnetDecode(TelnetState& state, const uint8_t* in, size_t n, uint8_t* out) {
  size_t produced = 0;
  for (size_t i = 0; i < n; ++i) {
    const uint8_t b = in[i];
    switch (state) {
      case TelnetState::Cr:
        state = TelnetState::Data;
        if (b == 0 || b == kLf) break;
        [[fallthrough]];
      case TelnetState::Data:
        if (b == kTelnetIac) {
          state = TelnetState::Iac;
        } else {
          out[produced++] = b;
          if (b == kCr) state = TelnetState::Cr;
        }
        break;
      case TelnetState::Iac:
        if (b == kTelnetIac) {
          out[produced++] = b;
          state = TelnetState::Data;
        } else if (b == kSb) {
          state = TelnetState::Sub;
        } else if (b >= kWill && b <= kDont) {
          state = TelnetState::Option;
        } else {
          state = TelnetState::Data;  // a two-byte command (NOP, AYT, GA, ...)
        }
        break;
      case TelnetState::Option:
        state = TelnetState::Data;
        break;
      case TelnetState::Sub:
        if (b == kTelnetIac) state = TelnetState::SubIac;
        break;
      case TelnetState::SubIac:
        // IAC IAC is an escaped data byte of the subnegotiation; IAC SE ends
        // it; any other command ends it too and is then read as a command.
        if (b == kTelnetIac) {
          state = TelnetState::Sub;
        } else if (b == kSe) {
          state = TelnetState::Data;
        } else {
          state = TelnetState::Iac;
          --i;
        }
        break;
    }
  }
  return produced;
}

void TelnetEncode(uint8_t b, std::string& out) {
  out.push_back(static_cast<char>(b));
  if (b == kTelnetIac) out.push_back(static_cast<char>(b));
}

}  // namespace platform
