// kit/terminal_output.h: every character the door shows goes to both screens.
//
// The local side runs the text through the local ANSI interpreter; the
// caller's side gets the same bytes through the serial driver when the
// caller is remote (BaudRate not 0). Colours and cursor moves always travel
// as ANSI codes, gated by AnsiEnabled.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "kit/ansi_codes.h"

namespace kit {

void RemoteWrite(std::string_view text);
void LocalWrite(std::string_view text);
void LocalSetColor(int16_t foreground, int16_t background);
void DoorWrite(std::string_view text);
void DoorWriteLn(std::string_view text);
void DoorSetColor(int16_t foreground, int16_t background);
int16_t DoorForeground();
int16_t DoorBackground();
void DoorClearScreen();
void DoorGotoXY(int16_t column, int16_t row);

void ColWhite();
void ColYellow();
void ColRed();
void ColBlue();
void ColLightBlue();
void ColLightMagenta();
void ColDarkGray();
void ColLightGray();
void ColCyan();
void ColLightCyan();
void ColBlinkLightRed();

}  // namespace kit
