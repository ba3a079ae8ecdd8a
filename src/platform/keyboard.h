// platform/keyboard.h: the sysop's local keyboard.
//
// Keys arrive as DOS delivered them: a plain key as its character, an
// extended key as 0 followed by its scan code (F6 0x40, F7 0x41, F9 0x43,
// F10 0x44, Home 0x47, Alt+D 0x20).
#pragma once

#include <cstdint>
#include <string>

namespace platform {

constexpr uint8_t kScanF6 = 0x40;
constexpr uint8_t kScanF7 = 0x41;
constexpr uint8_t kScanF9 = 0x43;
constexpr uint8_t kScanF10 = 0x44;
constexpr uint8_t kScanHome = 0x47;
constexpr uint8_t kScanAltD = 0x20;

// True when a key (or the second byte of an extended key) is waiting.
bool KeyPressed();
// Takes the next key byte; waits for one when none is waiting.
uint8_t ReadKey();
// Reads one line from the local keyboard with console line editing (used by
// the local logon prompt, before the door's screen exists). At most maxLength
// characters; the line end is echoed.
std::string ReadConsoleLine(int maxLength);

}  // namespace platform
