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

namespace kit {

// The clear-screen code sent to the caller. ANSI-BBS terminals home the
// cursor on ESC [ 2 J, VT-style terminals (xterm, PuTTY, tmux) do not; the
// ESC [ H after it puts both where the local screen puts its cursor, so every
// screen drawn after a clear starts at the top left on any terminal.
inline constexpr std::string_view kAnsiClearScreen = "\x1b[2J\x1b[H";

void RemoteWrite(std::string_view text);
void LocalWrite(std::string_view text);
std::string AnsiColorCode(uint16_t attribute);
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
