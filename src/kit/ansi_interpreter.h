// kit/ansi_interpreter.h: the local ANSI interpreter.
//
// Everything the door writes to the local screen passes through
// LocalAnsiChar one character at a time: escape sequences become cursor
// moves, colours and clears on the platform console, every other character
// is written there. The state survives between calls, so a sequence split
// over two writes just continues.
#pragma once

#include <cstdint>
#include <string>

namespace kit {

struct AnsiInterpreterStateRecord {
  // Its length is the state: 0 normal, 1 after ESC, 2 after ESC [, 3 or
  // more while parameters (digits and ";") are collected. At most 255.
  std::string EscapeBuffer;
  // Window-relative cursor kept by ESC [ s for ESC [ u.
  int16_t SavedCursorRow = 1;
  int16_t SavedCursorColumn = 1;
};
extern AnsiInterpreterStateRecord AnsiInterpreter;

// Interprets one character of outgoing text on the local console.
void LocalAnsiChar(uint8_t c);
// Removes the leading decimal digits of text and returns their value
// (16-bit arithmetic); 0 when text does not start with a digit.
int16_t TakeNumber(std::string& text);
bool IsDigitChar(uint8_t c);

}  // namespace kit
