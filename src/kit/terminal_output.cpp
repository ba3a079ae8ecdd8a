// kit/terminal_output.cpp: the double path to the local screen and the caller.
#include "kit/terminal_output.h"

#include "kit/ansi_interpreter.h"
#include "kit/door_info.h"
#include "kit/serial_port.h"
#include "kit/status_line.h"
#include "platform/console.h"

namespace kit {

void RemoteWrite(std::string_view text) {
  for (char ch : text) ComSendByte(static_cast<uint8_t>(ch));
}

void LocalWrite(std::string_view text) {
  // Every byte goes through the local interpreter, so ANSI codes inside text colour and move the
  // local screen too.
  for (char ch : text) LocalAnsiChar(static_cast<uint8_t>(ch));
}

void LocalSetColor(int16_t foreground, int16_t background) {
  LocalWrite(AnsiColorCode(Attribute(foreground, background)));
}

void DoorWrite(std::string_view text) {
  // The local screen is written first, then the caller when remote; both receive identical bytes.
  LocalWrite(text);
  if (DoorInfo.BaudRate != 0) RemoteWrite(text);
}

void DoorWriteLn(std::string_view text) {
  DoorWrite(text);
  // The line end always goes out in light gray on black; the colour in use
  // is put back after it.
  const uint8_t noted = platform::GetTextAttr();
  DoorSetColor(kLightGray, kBlack);
  LocalWrite("\r\n");
  if (DoorInfo.BaudRate != 0) RemoteWrite("\r\n");
  // Low nibble is the foreground, high nibble the background; for example, 0x1E gives foreground
  // 14 and background 1.
  DoorSetColor(static_cast<int16_t>(noted & 0x0F), static_cast<int16_t>(noted >> 4));
}

void DoorSetColor(int16_t foreground, int16_t background) {
  // Without ANSI no colour is sent to either side, local included.
  if (!DoorInfo.AnsiEnabled) return;
  LocalSetColor(foreground, background);
  if (DoorInfo.BaudRate != 0) RemoteWrite(AnsiColorCode(Attribute(foreground, background)));
}

int16_t DoorForeground() { return static_cast<int16_t>(platform::GetTextAttr() & 0x0F); }
int16_t DoorBackground() { return static_cast<int16_t>(platform::GetTextAttr() >> 4); }

void DoorClearScreen() {
  DoorWrite(DoorInfo.AnsiEnabled ? kAnsiClearScreen : std::string_view("\f"));
  // After the clear, the status line fields are written again.
  UpdateStatusLine(false);
}

void DoorGotoXY(int16_t column, int16_t row) {
  // Without ANSI, cursor moves are dropped on both sides.
  if (!DoorInfo.AnsiEnabled) return;
  DoorWrite(CursorTo(column, row));
}

void ColWhite() { DoorSetColor(kWhite, kBlack); }
void ColYellow() { DoorSetColor(kYellow, kBlack); }
void ColRed() { DoorSetColor(kRed, kBlack); }
void ColBlue() { DoorSetColor(kBlue, kBlack); }
void ColLightBlue() { DoorSetColor(kLightBlue, kBlack); }
void ColLightMagenta() { DoorSetColor(kLightMagenta, kBlack); }
void ColDarkGray() { DoorSetColor(kDarkGray, kBlack); }
void ColLightGray() { DoorSetColor(kLightGray, kBlack); }
void ColCyan() { DoorSetColor(kCyan, kBlack); }
void ColLightCyan() { DoorSetColor(kLightCyan, kBlack); }
// Blinking is applied to the background argument.
void ColBlinkLightRed() { DoorSetColor(kLightRed, Blinking(kBlack)); }

}  // namespace kit
