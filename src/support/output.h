// support/output.h: the game's output routines and the pause prompt.
//
// Everything goes to both screens through the kit's DoorWrite/DoorWriteLn.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace support {

void Print(std::string_view text);
void PrintLn(std::string_view text);
void NewLine();
void NewLines(int16_t n);
void PrintRepeat(std::string_view text, int16_t n);
void PrintLnRepeat(std::string_view text, int16_t n);
void ClearScreen();
void Pause();

}  // namespace support
