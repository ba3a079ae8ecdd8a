// kit/terminal_output.cpp: the double path to the local screen and the caller.
#include "kit/terminal_output.h"

#include "kit/ansi_interpreter.h"
#include "kit/door_info.h"
#include "kit/serial_port.h"
#include "kit/status_line.h"
#include "platform/console.h"

namespace kit {

namespace {

// PC colour values 0-7 (blue first) as ANSI colour digits (red first).
constexpr char kPcToAnsi[8] = {'0', '4', '2', '6', '1', '5', '3', '7'};

uint16_t Attribute(int16_t foreground, int16_t background) {
  return static_cast<uint16_t>(background * 16 + foreground);
}

}  // namespace

void RemoteWrite(std::string_view text) {
  for (char ch : text) ComSendByte(static_cast<uint8_t>(ch));
}

void LocalWrite(std::string_view text) {
  for (char ch : text) LocalAnsiChar(static_cast<uint8_t>(ch));
}

std::string AnsiColorCode(uint16_t attribute) {
  // The full state every time: reset, then blink, bright, foreground, background.
  std::string code = "\x1b[0";
  if (attribute & 0x80) code += ";5";
  if (attribute & 0x08) code += ";1";
  code += ";3";
  code += kPcToAnsi[attribute & 7];
  code += ";4";
  code += kPcToAnsi[(attribute >> 4) & 7];
  code += 'm';
  return code;
}

void LocalSetColor(int16_t foreground, int16_t background) {
  LocalWrite(AnsiColorCode(Attribute(foreground, background)));
}

void DoorWrite(std::string_view text) {
  LocalWrite(text);
  if (DoorInfo.BaudRate != 0) RemoteWrite(text);
}

void DoorWriteLn(std::string_view text) {
  DoorWrite(text);
  // The line end always goes out in light gray on black; the colour in use
  // is put back after it.
  const uint8_t noted = platform::GetTextAttr();
  DoorSetColor(7, 0);
  LocalWrite("\r\n");
  if (DoorInfo.BaudRate != 0) RemoteWrite("\r\n");
  DoorSetColor(static_cast<int16_t>(noted & 0x0F), static_cast<int16_t>(noted >> 4));
}

void DoorSetColor(int16_t foreground, int16_t background) {
  if (!DoorInfo.AnsiEnabled) return;
  LocalSetColor(foreground, background);
  if (DoorInfo.BaudRate != 0) RemoteWrite(AnsiColorCode(Attribute(foreground, background)));
}

int16_t DoorForeground() { return static_cast<int16_t>(platform::GetTextAttr() & 0x0F); }
int16_t DoorBackground() { return static_cast<int16_t>(platform::GetTextAttr() >> 4); }

void DoorClearScreen() {
  DoorWrite(DoorInfo.AnsiEnabled ? kAnsiClearScreen : std::string_view("\f"));
  UpdateStatusLine(false);
}

void DoorGotoXY(int16_t column, int16_t row) {
  if (!DoorInfo.AnsiEnabled) return;
  DoorWrite("\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H");
}

void ColWhite() { DoorSetColor(15, 0); }
void ColYellow() { DoorSetColor(14, 0); }
void ColRed() { DoorSetColor(4, 0); }
void ColBlue() { DoorSetColor(1, 0); }
void ColLightBlue() { DoorSetColor(9, 0); }
void ColLightMagenta() { DoorSetColor(13, 0); }
void ColDarkGray() { DoorSetColor(8, 0); }
void ColLightGray() { DoorSetColor(7, 0); }
void ColCyan() { DoorSetColor(3, 0); }
void ColLightCyan() { DoorSetColor(11, 0); }
void ColBlinkLightRed() { DoorSetColor(12, 8); }

}  // namespace kit
