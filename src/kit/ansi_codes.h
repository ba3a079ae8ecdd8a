// kit/ansi_codes.h: the door's colour and ANSI vocabulary.
//
// The 16 PC text colours by name, PC attributes as ANSI colour (SGR) codes,
// and the cursor codes the door sends. The terminal output, the local ANSI
// interpreter, the support library's output routines and the screens' art
// and bulletin all build their codes here. The PC/ANSI colour order table
// itself is the platform's (platform/text_colours.h), which the sysop's
// screen renderer shares.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kit {

// The PC text colours, as DoorSetColor takes them. A background of 8 or
// more (see Blinking) is that background minus 8 with the blink bit.
inline constexpr int16_t kBlack = 0, kBlue = 1, kGreen = 2, kCyan = 3, kRed = 4, kMagenta = 5, kBrown = 6,
                         kLightGray = 7, kDarkGray = 8, kLightBlue = 9, kLightGreen = 10, kLightCyan = 11,
                         kLightRed = 12, kLightMagenta = 13, kYellow = 14, kWhite = 15;

// A background colour 0-7 with the blink bit, as DoorSetColor's background.
constexpr int16_t Blinking(int16_t background) { return static_cast<int16_t>(background + 8); }

// The attribute byte of a colour pair: background x 16 + foreground.
constexpr uint8_t Attribute(int16_t foreground, int16_t background) {
  return static_cast<uint8_t>(background * 16 + foreground);
}

// The full colour code of an attribute (low 8 bits used): reset, blink,
// bright, foreground, background, e.g. 14 -> "ESC[0;1;33;40m". Every colour
// change the door sends carries the whole state, never a difference.
std::string AnsiColorCode(uint16_t attribute);

// The shortest colour code that takes the attribute `from` (-1: unknown) to
// `to`, blink ignored; empty when nothing changes. A drop from bright to
// normal needs a reset, so it sends the full state.
std::string AnsiColorChange(int from, uint8_t to);

// ESC [ params m.
std::string Sgr(std::string_view params);

// Cursor codes. Row first in CursorTo, as ANSI has it; both 1-based.
std::string CursorTo(int column, int row);
std::string CursorForward(int columns);
inline constexpr std::string_view kCursorUp = "\x1b[A";
inline constexpr std::string_view kSaveCursor = "\x1b[s";
inline constexpr std::string_view kRestoreCursor = "\x1b[u";
// 255 columns to the left: the start of the line on any screen width.
inline constexpr std::string_view kCursorToLineStart = "\x1b[255D";
inline constexpr std::string_view kClearToEndOfLine = "\x1b[K";

// The clear-screen code sent to the caller. ANSI-BBS terminals home the
// cursor on ESC [ 2 J, VT-style terminals (xterm, PuTTY, tmux) do not; the
// ESC [ H after it puts both where the local screen puts its cursor, so every
// screen drawn after a clear starts at the top left on any terminal.
inline constexpr std::string_view kAnsiClearScreen = "\x1b[2J\x1b[H";

}  // namespace kit
