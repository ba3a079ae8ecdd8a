// tests/platform/cp437_test.cpp: the PC character set shown as Unicode, and
// PC attributes as terminal colours.
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/text_colours.h"

namespace {

std::string Utf8(uint8_t b) {
  std::string s;
  platform::AppendCp437AsUtf8(s, b);
  return s;
}

TEST(Cp437Test, GlyphsIncludeTheControlRangeAndTheHouse) {
  const struct {
    uint8_t byte;
    std::string utf8;
  } kCases[] = {
      {0x00, " "},
      {0x01, "\xe2\x98\xba"},  // ☺
      {0x07, "\xe2\x80\xa2"},  // •
      {0x11, "\xe2\x97\x84"},  // ◄
      {0x1b, "\xe2\x86\x90"},  // ←
      {0x41, "A"},
      {0x7f, "\xe2\x8c\x82"},  // ⌂
      {0x82, "\xc3\xa9"},      // é
      {0x9e, "\xe2\x82\xa7"},  // ₧
      {0xb0, "\xe2\x96\x91"},  // ░
      {0xc4, "\xe2\x94\x80"},  // ─
      {0xcd, "\xe2\x95\x90"},  // ═
      {0xce, "\xe2\x95\xac"},  // ╬
      {0xdb, "\xe2\x96\x88"},  // █
      {0xdf, "\xe2\x96\x80"},  // ▀
      {0xe1, "\xc3\x9f"},      // ß
      {0xfe, "\xe2\x96\xa0"},  // ■
      {0xff, "\xc2\xa0"},      // no-break space
  };
  for (const auto& c : kCases) EXPECT_EQ(Utf8(c.byte), c.utf8) << "byte " << int{c.byte};
}

TEST(Cp437Test, EveryByteHasItsOwnGlyphAndHighGlyphsMapBack) {
  std::set<char32_t> seen;
  for (int b = 1; b < 256; ++b) seen.insert(platform::Cp437ToUnicode(static_cast<uint8_t>(b)));
  EXPECT_EQ(seen.size(), 255u);
  for (int b = 0x80; b < 256; ++b) {
    uint8_t back = 0;
    ASSERT_TRUE(platform::UnicodeToCp437High(platform::Cp437ToUnicode(static_cast<uint8_t>(b)), back));
    EXPECT_EQ(back, b);
  }
  uint8_t none = 0;
  EXPECT_FALSE(platform::UnicodeToCp437High(0x263A, none));  // ☺ would be a control code
  EXPECT_FALSE(platform::UnicodeToCp437High(0x20AC, none));  // € has no CP437 byte
}

// Feeds bytes to a fresh decoder; the code points it completes.
std::u32string Decode(const std::string& bytes) {
  platform::Utf8DecoderState state;
  std::u32string out;
  for (const char c : bytes) {
    char32_t cp = 0;
    if (platform::Utf8DecodeByte(state, static_cast<uint8_t>(c), cp)) out.push_back(cp);
  }
  return out;
}

TEST(Utf8DecoderTest, WellFormedCharactersAtTheEdgesOfEachLength) {
  const struct {
    std::string bytes;
    std::u32string codePoints;
  } kCases[] = {
      {"\x7f", U"\x7f"},
      {"\xc2\x80", U"\x80"},
      {"\xdf\xbf", U"\x7ff"},
      {"\xe0\xa0\x80", U"\x800"},
      {"\xed\x9f\xbf", U"\xd7ff"},
      {"\xee\x80\x80", U"\xe000"},
      {"\xef\xbf\xbf", U"\xffff"},
      {"\xf0\x90\x80\x80", U"\x10000"},
      {"\xf4\x8f\xbf\xbf", U"\x10ffff"},
      {"\xe2\x96\x88\xc3\xa9" "A", U"\x2588\xe9" "A"},
  };
  for (const auto& c : kCases) EXPECT_EQ(Decode(c.bytes), c.codePoints);
}

TEST(Utf8DecoderTest, IllFormedSequencesGiveNothingAndTheBreakingByteCounts) {
  const struct {
    std::string bytes;
    std::u32string codePoints;
  } kCases[] = {
      {"\xc1\xbf", U""},                  // overlong U+007F
      {"\xe0\x9f\xbf", U""},              // overlong U+07FF
      {"\xf0\x8f\xbf\xbf", U""},          // overlong U+FFFF
      {"\xed\xa0\x80\xed\xbf\xbf", U""},  // surrogates
      {"\xf4\x90\x80\x80", U""},          // above U+10FFFF
      {"\xf8\x88\x80\x80\x80", U""},      // five-byte form
      {"\xe2\x96Z", U"Z"},                // cut short by ASCII
      {"\xf0\x9f\xc3\xa9", U"\xe9"},      // cut short by a new character
  };
  for (const auto& c : kCases) EXPECT_EQ(Decode(c.bytes), c.codePoints);
}

TEST(TextColoursTest, PcAttributesBecomeTerminalColours) {
  const struct {
    uint8_t attr;
    int colours;
    int fg, bg;
    bool bold, blink;
  } kCases[] = {
      {0x07, 16, 7, 0, false, false},
      {0x1E, 16, 11, 4, false, false},  // yellow on blue
      {0x1E, 8, 3, 4, true, false},     // 8 colours: bright as bold
      {0x04, 8, 1, 0, false, false},    // PC red is terminal colour 1
      {0x01, 8, 4, 0, false, false},    // PC blue is terminal colour 4
      {0x06, 8, 3, 0, false, false},    // brown
      {0x03, 8, 6, 0, false, false},    // cyan
      {0x70, 256, 0, 7, false, false},  // the status line
      {0x8C, 16, 9, 0, false, true},    // blinking light red
      {0xB4, 16, 1, 6, false, true},    // blinking red on cyan
  };
  for (const auto& c : kCases) {
    const auto t = platform::MapAttribute(c.attr, c.colours);
    EXPECT_EQ(t.Foreground, c.fg) << int{c.attr};
    EXPECT_EQ(t.Background, c.bg) << int{c.attr};
    EXPECT_EQ(t.Bold, c.bold) << int{c.attr};
    EXPECT_EQ(t.Blink, c.blink) << int{c.attr};
  }
}

}  // namespace
