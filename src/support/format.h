// support/format.h: number, text and date formatting; the game's line input.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace support {

std::string NumToStr(int32_t n);
// Whole part of x in the given radix; long double is the extended arithmetic,
// rounded to the 6-byte real at the marked steps.
std::string RealToStr(long double x, int16_t radix);
int32_t StrToNum(std::string_view text);
std::string PadLeft(std::string_view text, int16_t width);
void InsertCommas(std::string& text);
std::string UpperStr(std::string_view text);
// Text from a drop file or a data file as a caller may be shown it: every
// control byte (0-31 and 127) becomes a blank, so that a name holding ESC or
// BEL cannot drive another caller's terminal. Only what is shown changes;
// stored names keep their bytes.
std::string ShownText(std::string_view text);
std::string CenterStr(std::string_view text);
std::string TwoDigits(std::string_view text);
std::string TodayStr();
std::string MonthName();

void ReadLine(std::string& text, int16_t maxLength);
void GetChoice(char& key, std::string_view allowed);

}  // namespace support
