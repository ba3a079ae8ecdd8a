// platform/text_colours.h: PC text attributes in terms of a terminal's colours.
//
// A PC attribute holds the foreground in bits 0-3, the background in bits 4-6
// and blink in bit 7, with the PC's colour order (1 blue, 4 red); terminals
// number their colours the other way round (1 red, 4 blue).
#pragma once

#include <cstdint>

namespace platform {

// The terminal (ANSI) colour 0-7 for PC colour 0-7, and back: the one table
// of the two colour orders. Swapping 1 and 4, and 3 and 6, undoes itself.
int PcToAnsiColour(int pcColour);
int AnsiToPcColour(int ansiColour);

struct TerminalAttribute {
  int Foreground = 7;  // 0-7, or 8-15 (bright) on a terminal with 16 colours
  int Background = 0;  // 0-7
  bool Bold = false;   // bright foreground on a terminal with 8 colours
  bool Blink = false;
};

// How attribute attr is shown on a terminal with terminalColours colours.
TerminalAttribute MapAttribute(uint8_t attr, int terminalColours);

}  // namespace platform
