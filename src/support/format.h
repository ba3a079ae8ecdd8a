// support/format.h: number, text and date formatting; the game's line input.
#pragma once

#include <array>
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
// A score as the score screens show it: its whole part with thousands commas.
std::string ScoreText(long double score);
// The same for a score that may be below 0 (another board's): the sign goes
// before the commas.
std::string SignedScoreText(long double score);
std::string UpperStr(std::string_view text);
// Text from a drop file or a data file as a caller may be shown it: every
// control byte (0-31 and 127) becomes a blank, so that a name holding ESC or
// BEL cannot drive another caller's terminal. Only what is shown changes;
// stored names keep their bytes.
std::string ShownText(std::string_view text);
std::string CenterStr(std::string_view text);
std::string TwoDigits(std::string_view text);
std::string TodayStr();
// The three-letter names of the months, January first, as MonthName gives them.
inline constexpr std::array<std::string_view, 12> kMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
std::string MonthName();

void ReadLine(std::string& text, int16_t maxLength);
void GetChoice(char& key, std::string_view allowed);

}  // namespace support
