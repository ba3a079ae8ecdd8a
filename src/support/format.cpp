// support/format.cpp: numbers, scores, texts and dates as the screens and the
// bulletin show them. Pure routines; only TodayStr and MonthName read the clock.
#include "support/format.h"

#include <charconv>
#include <cmath>

#include "kit/text_file.h"
#include "platform/clock.h"
#include "support/real48.h"

namespace support {

namespace {

constexpr size_t kMaxText = 255;

void CutText(std::string& text) {
  if (text.size() > kMaxText) text.resize(kMaxText);
}

}  // namespace

std::string NumToStr(int32_t n) {
  char buffer[16];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, n);
  return std::string(buffer, result.ptr);
}

std::string RealToStr(long double x, int16_t radix) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  // x arrives as a stored score: a 6-byte real.
  x = RoundToReal48(x);
  if (x <= 0.0L) return "0";
  if (radix < 2 || radix > 16) return "";
  const long double lnRadix = std::log(static_cast<long double>(radix));
  // Rounding the logarithm to the 6-byte format before truncating puts exact
  // powers of the radix (1000) on their own digit count, not one below it.
  const long double e = std::trunc(RoundToReal48(std::log(x) / lnRadix));
  long double place = RoundToReal48(std::exp(lnRadix * e));
  std::string result;
  // 0.999 rather than 1 lets the units digit through when place comes out a
  // little under 1.
  while (place > 0.999L) {
    long double d = std::trunc(x / place);
    // A digit outside the radix cannot come out of the steps above; the clamp
    // only keeps the table lookup in range.
    if (d < 0.0L) d = 0.0L;
    if (d > 15.0L) d = 15.0L;
    result.push_back(kDigits[static_cast<int>(d)]);
    x = RoundToReal48(x - d * place);
    place = RoundToReal48(place / radix);
  }
  CutText(result);
  return result;
}

int32_t StrToNum(std::string_view text) {
  int32_t value = 0;
  const int failedAt = kit::ParseInteger(text, value);
  if (failedAt == 0) return value;
  // Take the number up to the offending character: "12abc" is 12.
  const std::string_view head = text.substr(0, static_cast<size_t>(failedAt - 1));
  if (head.empty() || kit::ParseInteger(head, value) != 0) return 0;
  return value;
}

std::string PadLeft(std::string_view text, int16_t width) {
  std::string result(text);
  if (static_cast<int>(text.size()) <= width) {
    result.insert(0, static_cast<size_t>(width - static_cast<int>(text.size()) + 1), ' ');
  }
  CutText(result);
  return result;
}

void InsertCommas(std::string& text) {
  for (int i = static_cast<int>(text.size()) - 2; i > 1; i -= 3) {
    text.insert(static_cast<size_t>(i - 1), 1, ',');
    CutText(text);
  }
}

std::string ScoreText(long double score) {
  std::string text = RealToStr(score, 10);
  InsertCommas(text);
  return text;
}

std::string SignedScoreText(long double score) { return score < 0 ? "-" + ScoreText(-score) : ScoreText(score); }

std::string UpperStr(std::string_view text) {
  std::string result(text);
  for (char& ch : result) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  }
  return result;
}

std::string ShownText(std::string_view text) {
  std::string result(text);
  for (char& ch : result) {
    const auto byte = static_cast<uint8_t>(ch);
    if (byte < 32 || byte == 127) ch = ' ';
  }
  return result;
}

std::string CenterStr(std::string_view text) {
  std::string result(text);
  const int n = 40 - static_cast<int>(text.size()) / 2;
  if (n >= 1) result.insert(0, static_cast<size_t>(n), ' ');
  CutText(result);
  return result;
}

std::string TwoDigits(std::string_view text) {
  if (text.size() > 2) return std::string(text.substr(text.size() - 2));
  if (text.size() == 1) return "0" + std::string(text);
  return std::string(text);
}

std::string TodayStr() {
  const platform::CalendarDate date = platform::GetDate();
  return TwoDigits(NumToStr(date.Month)) + "/" + TwoDigits(NumToStr(date.Day)) + "/" +
         TwoDigits(NumToStr(date.Year));
}

std::string MonthName() {
  const int32_t month = StrToNum(TodayStr().substr(0, 2));
  if (month < 1 || month > 12) return "";
  return std::string(kMonthNames[static_cast<size_t>(month - 1)]);
}

}  // namespace support
