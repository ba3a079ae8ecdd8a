// tests/platform/telnet_test.cpp: telnet negotiation kept out of the caller's
// bytes, and 0xFF escaped on the way out.
#include "platform/telnet.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The output buffer is sized to the input, relying on decoding only dropping or keeping bytes. The
// result is cut to the n bytes TelnetDecode reports, and state is passed by reference so a command
// cut between calls resumes on the next one.
std::string Decode(platform::TelnetState& state, const std::string& in) {
  std::string out(in.size(), '\0');
  const size_t n = platform::TelnetDecode(state, reinterpret_cast<const uint8_t*>(in.data()), in.size(),
                                          reinterpret_cast<uint8_t*>(out.data()));
  out.resize(n);
  return out;
}

// "CR then IAC" shows that a negotiation between CR and LF is removed and the LF survives. In
// "window size" the doubled 0xFF inside the subnegotiation does not end it; only IAC SE does.
TEST(TelnetTest, CommandsAreFilteredAndDataPassesExactly) {
  struct {
    const char* name;
    std::string in, out;
  } const kCases[] = {
      {"plain", "HELLO", "HELLO"},
      {"will/do/wont/dont", "\xFF\xFB\x01" "A\xFF\xFD\x03" "B\xFF\xFC\x22\xFF\xFE\x18" "C", "ABC"},
      {"IAC IAC is 0xFF", "x\xFF\xFFy", "x\xFFy"},
      {"two-byte commands", "\xFF\xF1" "a\xFF\xF9" "b\xFF\xF6", "ab"},
      {"terminal type subnegotiation", std::string("\xFF\xFA\x18\x00" "ANSI\xFF\xF0" "Q", 11), "Q"},
      {"window size with an escaped 255", std::string("\xFF\xFA\x1F\x00\xFF\xFF\x00\x19\xFF\xF0Z", 11), "Z"},
      {"CR NUL is CR", std::string("A\r\0B", 4), "A\rB"},
      {"CR LF is CR", "A\r\nB", "A\rB"},
      {"CR CR LF", "\r\r\n", "\r\r"},
      {"lone LF stays", "\nA", "\nA"},
      {"CR then IAC", "\r\xFF\xFB\x01" "\n", "\r\n"},
      {"ESC sequence untouched", "\x1B[12;40R", "\x1B[12;40R"},
      {"broken subnegotiation ends at the next command", "\xFF\xFA\x18" "abc\xFF\xFB\x01" "D", "D"},
      {"NUL alone is data", std::string("\0", 1), std::string("\0", 1)},
  };
  // Each case is decoded once whole and once a byte per call, each from a fresh Data state. The
  // two outputs must agree, so partial IAC, subnegotiation and CR states must carry across calls.
  for (const auto& c : kCases) {
    platform::TelnetState state = platform::TelnetState::Data;
    EXPECT_EQ(Decode(state, c.in), c.out) << c.name;
    // The same bytes fed one at a time, as a slow line delivers them.
    platform::TelnetState split = platform::TelnetState::Data;
    std::string bytewise;
    for (char ch : c.in) bytewise += Decode(split, std::string(1, ch));
    EXPECT_EQ(bytewise, c.out) << c.name << " (byte by byte)";
  }
}

// Only 0xFF is doubled on the way out; 0xFE and CR pass unchanged, with no NUL or LF added after
// CR.
TEST(TelnetTest, OutputDoublesOnlyIac) {
  std::string out;
  for (uint8_t b : {uint8_t{'A'}, uint8_t{0xFF}, uint8_t{0xFE}, uint8_t{'\r'}}) platform::TelnetEncode(b, out);
  EXPECT_EQ(out, "A\xFF\xFF\xFE\r");
}

}  // namespace
