// kit/ansi_codes.cpp: colour and cursor codes.
#include "kit/ansi_codes.h"

#include "platform/text_colours.h"

namespace kit {

namespace {

// "3" or "4" (foreground or background) and the ANSI digit of a PC colour.
std::string ColourParam(char layer, int pcColour) {
  // A two-character parameter such as "3" followed by the digit for a colour; the colour is
  // expected in 0-7, as both callers mask it with 7.
  return {layer, static_cast<char>('0' + platform::PcToAnsiColour(pcColour))};
}

}  // namespace

std::string AnsiColorCode(uint16_t attribute) {
  std::string code = "\x1b[0";
  // Bit 7 of the attribute is blink (5) and bit 3 is bright (1); everything starts from a reset
  // (0).
  if (attribute & 0x80) code += ";5";
  if (attribute & 0x08) code += ";1";
  code += ";" + ColourParam('3', attribute & 7);
  code += ";" + ColourParam('4', (attribute >> 4) & 7);
  code += 'm';
  return code;
}

std::string AnsiColorChange(int from, uint8_t to) {
  const bool bright = (to & 8) != 0;
  std::string params;
  auto add = [&params](const std::string& p) {
    if (!params.empty()) params += ';';
    params += p;
  };
  // Bright cannot be dropped without a reset, so an unknown start or a bright-to-normal step sends
  // 0 and then the whole new state.
  if (from < 0 || ((from & 8) != 0 && !bright)) {
    add("0");
    if (bright) add("1");
    add(ColourParam('3', to & 7));
    add(ColourParam('4', (to >> 4) & 7));
  } else {
    // Otherwise only what differs is sent: the bright flag, then foreground or background if they
    // changed.
    if (bright && (from & 8) == 0) add("1");
    if ((from & 7) != (to & 7)) add(ColourParam('3', to & 7));
    if (((from >> 4) & 7) != ((to >> 4) & 7)) add(ColourParam('4', (to >> 4) & 7));
  }
  if (params.empty()) return "";
  return Sgr(params);
}

std::string Sgr(std::string_view params) { return "\x1b[" + std::string(params) + "m"; }

std::string CursorTo(int column, int row) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

std::string CursorForward(int columns) { return "\x1b[" + std::to_string(columns) + "C"; }

}  // namespace kit
