// platform/text_colours.cpp: PC attribute to terminal colours.
#include "platform/text_colours.h"

namespace platform {

int PcToAnsiColour(int pcColour) {
  static constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  // Masking with 7 keeps any input inside the table.
  return kAnsi[pcColour & 7];
}

int AnsiToPcColour(int ansiColour) { return PcToAnsiColour(ansiColour); }

TerminalAttribute MapAttribute(uint8_t attr, int terminalColours) {
  TerminalAttribute t;
  // Example: attr 0x1E (bright PC 6 on PC 1) gives foreground 11 with 16 colours, or 3 with Bold
  // with 8, and background 4 either way.
  const bool bright = (attr & 0x08) != 0;
  t.Foreground = PcToAnsiColour(attr & 7);
  if (bright) {
    if (terminalColours >= 16) {
      t.Foreground += 8;
    } else {
      t.Bold = true;
    }
  }
  t.Background = PcToAnsiColour((attr >> 4) & 7);
  t.Blink = (attr & 0x80) != 0;
  return t;
}

}  // namespace platform
