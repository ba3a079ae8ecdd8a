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

}  // namespace platform
