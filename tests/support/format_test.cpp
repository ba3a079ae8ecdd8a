// tests/support/format_test.cpp: number, text and date formatting.
#include "support/format.h"

#include <string>

#include "common/door_test.h"
#include "platform/fake/fake.h"

namespace {

using namespace support;

// Adds nothing to DoorTest; the fixture only gives these tests a name.
class FormatTest : public rqtest::DoorTest {};

// The whole part is cut, not rounded: 1234.9 gives "1234" and 99.999 gives "99". Negatives give
// "0". Digits above nine are capital letters, so 48879 in radix 16 is "BEEF".
TEST_F(FormatTest, RealToStrShowsTheWholePartWithoutRounding) {
  const struct {
    long double x;
    int16_t radix;
    const char* text;
  } kCases[] = {
      {0.0L, 10, "0"},
      {-5.0L, 10, "0"},
      {-0.01L, 10, "0"},
      {0.5L, 10, "0"},
      {0.11L, 10, "0"},
      {0.999L, 10, "0"},
      {0.05L, 10, ""},
      {1e-30L, 10, ""},
      {1.0L, 10, "1"},
      {9.0L, 10, "9"},
      {1234.9L, 10, "1234"},
      {99.999L, 10, "99"},
      {100.0L, 10, "100"},
      {700.0L, 10, "700"},
      {5000.0L, 10, "5000"},
      {1234567.0L, 10, "1234567"},
      {9999999.0L, 10, "9999999"},
      {10000000.0L, 10, "10000000"},
      {31415926.0L, 10, "31415926"},
      {255.0L, 16, "FF"},
      {256.0L, 16, "100"},
      {48879.0L, 16, "BEEF"},
      {5.0L, 2, "101"},
      {1024.0L, 2, "10000000000"},
      {1e38L, 10, "100000000000000000000000000000000000000"},
  };
  for (const auto& c : kCases) {
    // The long double is cast to double only so the failure message can print it.
    EXPECT_EQ(RealToStr(c.x, c.radix), c.text) << static_cast<double>(c.x) << " radix " << c.radix;
  }
}

TEST_F(FormatTest, RealToStrGetsEveryPowerOfTenAndItsNeighboursRight) {
  // Without the rounding of the logarithm, 1000 came out as a ten in the
  // hundreds place.
  long long power = 1;
  // The loop runs to 10^10, which still fits a long long. Each k checks three values, so k = 3
  // checks 999, 1000 and 1001.
  for (int k = 0; k <= 10; ++k, power *= 10) {
    for (long long n : {power - 1, power, power + 1}) {
      // At k = 0, power - 1 is 0, which the table above already covers.
      if (n == 0) continue;
      EXPECT_EQ(RealToStr(static_cast<long double>(n), 10), std::to_string(n));
    }
  }
}

// Leading blanks and one sign are skipped, "$" starts a hex number in either case, and reading
// stops at the first character that is not a digit. The value wraps in 32 bits, so "$FFFFFFFF"
// gives -1, and text with no digits gives 0. A date such as "03/05/94" yields only its month, 3.
TEST_F(FormatTest, StrToNumTakesTheLeadingNumber) {
  const struct {
    const char* text;
    int32_t value;
  } kCases[] = {
      {"42", 42},
      {"  42", 42},
      {"12abc", 12},
      {"12 ", 12},
      {"-17", -17},
      {"+8", 8},
      {"$1F", 31},
      {"$1f", 31},
      {"$FFFFFFFF", -1},
      {"$1G", 1},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483648", 214748364},  // fails at the digit that overflows
      {"abc", 0},
      {"", 0},
      {"   ", 0},
      {"-", 0},
      {"$", 0},
      {"03/05/94", 3},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(StrToNum(c.text), c.value) << '"' << c.text << '"';
  }
}

TEST_F(FormatTest, NumToStr) {
  EXPECT_EQ(NumToStr(0), "0");
  EXPECT_EQ(NumToStr(-42), "-42");
  EXPECT_EQ(NumToStr(2147483647), "2147483647");
  // The minimum is written as an expression because 2147483648 does not fit an int literal.
  EXPECT_EQ(NumToStr(-2147483647 - 1), "-2147483648");
}

TEST_F(FormatTest, InsertCommasGroupsFromTheRight) {
  const struct {
    const char* in;
    const char* out;
  } kCases[] = {
      {"", ""},         {"1", "1"},           {"123", "123"},
      {"1234", "1,234"}, {"123456", "123,456"}, {"1234567", "1,234,567"},
      {"1000000000", "1,000,000,000"},
  };
  // InsertCommas changes its argument in place, so each case works on a copy.
  for (const auto& c : kCases) {
    std::string text = c.in;
    InsertCommas(text);
    EXPECT_EQ(text, c.out);
  }
  // 255 digits with commas would be longer than 255 characters. The result stays at 255 and still
  // begins with a three-digit group.
  std::string full(255, '9');
  InsertCommas(full);
  EXPECT_EQ(full.size(), 255u);
  EXPECT_EQ(full.substr(0, 5), "999,9");
}

TEST_F(FormatTest, PaddingAndCentring) {
  // The text is right-aligned in width + 1 columns: "12" at width 5 gets four blanks. Longer text,
  // like a negative width, is returned unchanged.
  EXPECT_EQ(PadLeft("12", 5), "    12");
  EXPECT_EQ(PadLeft("12345", 5), " 12345");
  EXPECT_EQ(PadLeft("123456", 5), "123456");
  EXPECT_EQ(PadLeft("", 0), " ");
  EXPECT_EQ(PadLeft("ab", -3), "ab");
  EXPECT_EQ(PadLeft("x", 300).size(), 255u);

  // The leading blanks are half of what 80 columns leave, rounded up: 79 characters get one,
  // "abcd" gets 38 and "" gets 40. Nothing is added at the right or at 80 characters and above.
  EXPECT_EQ(CenterStr(std::string(79, 'x')), " " + std::string(79, 'x'));
  EXPECT_EQ(CenterStr(std::string(80, 'x')), std::string(80, 'x'));
  EXPECT_EQ(CenterStr(std::string(81, 'x')), std::string(81, 'x'));
  EXPECT_EQ(CenterStr("abcd"), std::string(38, ' ') + "abcd");
  EXPECT_EQ(CenterStr(""), std::string(40, ' '));
}

TEST_F(FormatTest, UpperStrAndTwoDigits) {
  // Only ASCII letters change; the byte \x81 passes through as it is.
  EXPECT_EQ(UpperStr("John q. Doe-42 \x81z"), "JOHN Q. DOE-42 \x81Z");
  // Only the last two characters are kept and a single character gets a leading zero, so "1994"
  // gives "94"; empty stays empty.
  EXPECT_EQ(TwoDigits(""), "");
  EXPECT_EQ(TwoDigits("5"), "05");
  EXPECT_EQ(TwoDigits("12"), "12");
  EXPECT_EQ(TwoDigits("1994"), "94");
}

TEST_F(FormatTest, TodayStrAndMonthNameFollowTheClock) {
  const struct {
    int year, month, day;
    const char* today;
    const char* month_name;
  } kCases[] = {
      {1994, 3, 5, "03/05/94", "Mar"},
      {2000, 1, 1, "01/01/00", "Jan"},
      {2000, 12, 31, "12/31/00", "Dec"},
      {2026, 9, 30, "09/30/26", "Sep"},
  };
  for (const auto& c : kCases) {
    // The clock is set one second before midnight, and the date is still that day's. The year
    // shows as two digits, so 2000 prints as "00".
    platform::fake::SetClock(c.year, c.month, c.day, 23, 59, 59);
    EXPECT_EQ(TodayStr(), c.today);
    EXPECT_EQ(MonthName(), c.month_name);
  }
}

}  // namespace
