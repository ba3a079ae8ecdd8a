// tests/platform/key_decoder_test.cpp: terminal key bytes to PC keys.
#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::DecodeKeyBytes;

std::string Ext(uint8_t scan) { return std::string(1, '\0') + static_cast<char>(scan); }

const std::vector<platform::KeySequence>& Table() {
  static const auto table = platform::BuiltInKeySequences();
  return table;
}

TEST(KeyDecoderTest, KeysOfCommonTerminalsBecomePcKeys) {
  const struct {
    std::string bytes;
    std::string keys;
  } kCases[] = {
      {"\x1b[17~", Ext(0x40)},                   // F6: xterm, Linux console, tmux, PuTTY
      {"\x1b[18~", Ext(0x41)},                   // F7
      {"\x1b[20~", Ext(0x43)},                   // F9
      {"\x1b[21~", Ext(0x44)},                   // F10
      {"\x1b[H", Ext(0x47)},                     // Home: xterm normal mode
      {"\x1bOH", Ext(0x47)},                     // Home: xterm application mode
      {"\x1b[1~", Ext(0x47)},                    // Home: Linux console, tmux, PuTTY
      {"\x1b[7~", Ext(0x47)},                    // Home: rxvt
      {"\x1b" "d", Ext(0x20)},                   // Alt+D as ESC prefix
      {"\x1b" "D", Ext(0x20)},                   // Alt+Shift+D
      {"\x1b[[A", Ext(0x3B)},                    // F1 on the Linux console
      {"\x1b[A\x1b[B", Ext(0x48) + Ext(0x50)},   // arrows
      {"\r", "\r"},
      {"\x7f", "\b"},
      {"\b", "\b"},
      {std::string(1, '\0'), Ext(0x03)},          // Ctrl-@
      {"ab\x1b[17~c", "ab" + Ext(0x40) + "c"},
      {"\xc3\xa9", "\x82"},                      // é typed in UTF-8
      {"\xe2\x96\x88", "\xdb"},                  // █ pasted
      {"\xe2\x98\xba", ""},                      // ☺ would be a control code: no key
      {"\x1b[17;5~x", "x"},                      // Ctrl+F6, not a door key: dropped whole
      {"\x1b[200~", ""},                         // unknown sequences leave nothing behind
  };
  for (const auto& c : kCases) {
    const auto r = DecodeKeyBytes(c.bytes, false, Table());
    EXPECT_EQ(r.Keys, c.keys) << "input " << testing::PrintToString(c.bytes);
    EXPECT_EQ(r.Consumed, c.bytes.size()) << "input " << testing::PrintToString(c.bytes);
  }
}

TEST(KeyDecoderTest, AnUnfinishedSequenceWaitsUntilTheInputHasEnded) {
  const struct {
    std::string bytes;
    std::string keysWhenEnded;
  } kCases[] = {
      {"\x1b", "\x1b"},           // a lone ESC is the Escape key only after the wait
      {"\x1b[", "\x1b["},         // ESC then [ typed
      {"\x1b[17", "\x1b[17"},     // a sequence cut off: kept as typed
      {"\x1bO", Ext(0x18)},       // Alt+O
      {"\xe4", Ext(0x20)},        // Alt+D with the meta bit: may begin a UTF-8
      {"\xc4", Ext(0x20)},        // character until the wait is over
      {"\xc3", Ext(0x2E)},        // not completed: Alt+C in the meta-bit form
  };
  for (const auto& c : kCases) {
    const auto waiting = DecodeKeyBytes(c.bytes, false, Table());
    EXPECT_EQ(waiting.Keys, "") << testing::PrintToString(c.bytes);
    EXPECT_EQ(waiting.Consumed, 0u) << testing::PrintToString(c.bytes);
    const auto ended = DecodeKeyBytes(c.bytes, true, Table());
    EXPECT_EQ(ended.Keys, c.keysWhenEnded) << testing::PrintToString(c.bytes);
    EXPECT_EQ(ended.Consumed, c.bytes.size()) << testing::PrintToString(c.bytes);
  }
}

TEST(KeyDecoderTest, ASequenceSplitOverTwoReadsIsDecodedOnceComplete) {
  std::string pending = "x\x1b[1";
  auto r = DecodeKeyBytes(pending, false, Table());
  EXPECT_EQ(r.Keys, "x");
  pending.erase(0, r.Consumed);
  EXPECT_EQ(pending, "\x1b[1");
  pending += "7~";
  r = DecodeKeyBytes(pending, false, Table());
  EXPECT_EQ(r.Keys, Ext(0x40));
  EXPECT_EQ(r.Consumed, pending.size());
}

TEST(KeyDecoderTest, EscapeFollowedByEscapeIsOneEscapeKeyAndANewStart) {
  const auto r = DecodeKeyBytes("\x1b\x1b[21~", false, Table());
  EXPECT_EQ(r.Keys, "\x1b" + Ext(0x44));
  const auto meta = DecodeKeyBytes("\xe4x", false, Table());  // meta Alt+D, then x
  EXPECT_EQ(meta.Keys, Ext(0x20) + "x");
}

TEST(KeyDecoderTest, ATerminalsOwnSequencesComeFirst) {
  // ESC [ 1 1 ~ is F1 among the built-in sequences; a terminal whose own
  // key strings (placed before them) call it F6 is believed.
  auto table = Table();
  ASSERT_EQ(DecodeKeyBytes("\x1b[11~", false, table).Keys, Ext(0x3B));
  table.insert(table.begin(), {"\x1b[11~", 0x40});
  EXPECT_EQ(DecodeKeyBytes("\x1b[11~", false, table).Keys, Ext(0x40));
}

TEST(KeyDecoderTest, AltScanCodesFollowThePcKeyboard) {
  EXPECT_EQ(platform::AltScanCode('d'), 0x20);
  EXPECT_EQ(platform::AltScanCode('Q'), 0x10);
  EXPECT_EQ(platform::AltScanCode('m'), 0x32);
  EXPECT_EQ(platform::AltScanCode('1'), 0x78);
  EXPECT_EQ(platform::AltScanCode('0'), 0x81);
  EXPECT_EQ(platform::AltScanCode('['), 0);
}

}  // namespace
