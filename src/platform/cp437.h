// platform/cp437.h: the PC character set (code page 437) and Unicode.
//
// The door's texts are CP437 bytes; the sysop's terminal speaks UTF-8. Every
// byte has a glyph, the control range 0x00-0x1F and 0x7F included (0x01 is a
// smiling face, 0x11 a left-pointing triangle, 0x7F a house), as the PC's
// text screen showed them.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// The Unicode code point of the glyph that byte b shows on the PC's screen
// (0x00 shows as a blank).
char32_t Cp437ToUnicode(uint8_t b);
// Appends code point cp in UTF-8.
void AppendUtf8(std::string& out, char32_t cp);
// Appends the glyph of byte b in UTF-8.
void AppendCp437AsUtf8(std::string& out, uint8_t b);
// The byte 0x80-0xFF whose glyph is cp (typed accented letters and the like);
// false when no such byte exists. Glyphs of the control range are never
// returned, so that typing or pasting them cannot produce control codes.
bool UnicodeToCp437High(char32_t cp, uint8_t& b);

// A UTF-8 byte stream decoded one byte at a time, so that a character split
// between two reads simply continues. Only well-formed UTF-8 gives code
// points: overlong forms, surrogates, values above U+10FFFF, stray
// continuation bytes and lead bytes cut short are dropped.
struct Utf8DecoderState {
  char32_t CodePoint = 0;
  uint8_t Needed = 0;   // continuation bytes still to come
  uint8_t Lower = 0x80; // the range the next continuation byte must be in
  uint8_t Upper = 0xBF;
};
// Feeds byte b; true when it completes a character, given in cp. A byte that
// breaks off an unfinished character ends that character (dropped) and is
// then taken on its own.
bool Utf8DecodeByte(Utf8DecoderState& state, uint8_t b, char32_t& cp);

}  // namespace platform
