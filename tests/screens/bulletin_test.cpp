// tests/screens/bulletin_test.cpp: "ROPE_TOP.ANS", byte for byte and as drawn.
#include "screens/bulletin.h"

#include <fstream>
#include <sstream>

#include "kit/terminal_output.h"
#include "screen_fixture.h"

namespace {

using rqtest::kName29;
using rqtest::kName30;
using rqtest::SampleTable;

std::string Golden() { return rqtest::FileText(std::string(ROPEQUEST_SOURCE_DIR) + "/tests/golden/rope_top.ans"); }

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0, pos;
  while ((pos = text.find("\r\n", start)) != std::string::npos) {
    lines.push_back(text.substr(start, pos - start));
    start = pos + 2;
  }
  EXPECT_EQ(start, text.size()) << "text after the last line end";
  return lines;
}

class BulletinTest : public rqtest::ScreenTest {};

TEST_F(BulletinTest, MatchesTheGoldenFileAndReplacesAnyOldOne) {
  // An old, longer bulletin must not survive under the new one.
  std::ofstream(screens::kBulletinFile, std::ios::binary) << std::string(5000, 'x');
  screens::WriteTopTenBulletin(SampleTable());
  const std::string first = rqtest::FileText(screens::kBulletinFile);
  EXPECT_EQ(first, Golden());
  screens::WriteTopTenBulletin(SampleTable());
  EXPECT_EQ(rqtest::FileText(screens::kBulletinFile), first);
  EXPECT_EQ(Sent(), "");  // nothing is shown
}

TEST_F(BulletinTest, PlaceLinesFollowTheRules) {
  const auto lines = Lines(Golden());
  ASSERT_EQ(lines.size(), 25u);
  const std::string left = "       \x1b[0;1;30;47m \xDD\x1b[40m";
  const std::string right = "  \x1b[0;1;30;47m\xDE \x1b[40m";
  // Place 1: white, a 30-character name with no filler, a seven-digit score.
  EXPECT_EQ(lines[13], left + "  \x1b[0;1m1 \x1b[0;1m" + kName30 + "\x1b[0;1;33m $ \x1b[0;1m" + std::string(8, ' ') +
                           "1,234,567" + right);
  // Place 2: light blue, a 29-character name filling the field exactly.
  EXPECT_EQ(lines[14], left + "  \x1b[0;1m2 \x1b[0;1;34m" + kName29 + "\x1b[0;1;33m $ \x1b[0;1;34m" +
                           std::string(10, ' ') + "987,654" + right);
  // Place 10: one blank before its two digits, a score of 0.
  EXPECT_EQ(lines[22], left + " \x1b[0;1m10 \x1b[0;1;34mZed" + std::string(26, ' ') + "\x1b[0;1;33m $ \x1b[0;1;34m" +
                           std::string(16, ' ') + "0" + right);
  // Pairs joined by cursor-up and cursor-forward.
  const std::pair<int, std::string> joins[] = {{2, "\x1b[64C"}, {4, "\x1b[56C"}, {6, "\x1b[44C"}, {8, "\x1b[46C"}, {10, "\x1b[53C"}};
  for (const auto& [second, forward] : joins) {
    EXPECT_TRUE(lines[static_cast<size_t>(second - 1)].ends_with("\x1b[A")) << second;
    EXPECT_TRUE(lines[static_cast<size_t>(second)].starts_with(forward)) << second;
  }
  EXPECT_TRUE(lines[0].starts_with("\x1b[7C\x1b[0;1;30;47m " + std::string(57, '\xDC') + " "));
  EXPECT_EQ(lines[23], lines[12]);
  // The list frame's top edge gives the background back to black at its end.
  EXPECT_TRUE(lines[11].ends_with("\x1b[47m \x1b[40m"));
  EXPECT_TRUE(lines[24].ends_with("\x1b[0m\x1b[255D"));
}

TEST_F(BulletinTest, DrawsRows1To20AndColumns8To66WithTheListAligned) {
  platform::ClrScr();
  kit::LocalWrite(Golden());
  EXPECT_EQ(platform::Console.ScrollCount, 0u);
  ExpectCursor(1, 21);
  for (int y = 1; y <= 23; ++y) {
    const std::string row = rqtest::ScreenRow(y);
    for (int x = 1; x <= 80; ++x) {
      const bool inside = y <= 20 && x >= 8 && x <= 66;
      if (!inside && (row[static_cast<size_t>(x - 1)] != ' ' || (At(x, y) >> 4) != 0)) {
        // The 30-character name pushes its line one column on.
        if (!(y == 9 && x == 67)) ADD_FAILURE() << "outside the frame at " << x << "," << y;
      }
    }
  }
  for (int y = 1; y <= 20; ++y) {
    EXPECT_EQ(At(8, y) >> 4, 7) << y;
    EXPECT_EQ(At(y == 9 ? 67 : 66, y) >> 4, 7) << y;
  }
  ExpectText(29, 4, "RopeQuest Top Ten", 0x78);
  ExpectText(13, 3, "\xDA", 0x7F);
  ExpectText(61, 3, "\xBF", 0x70);
  ExpectText(61, 5, "\xD9", 0x70);
  // Place numbers end at column 12; names from 14; "$" at 44; scores end at 62.
  ExpectText(12, 9, "1", 0x0F);
  ExpectText(14, 9, kName30, 0x0F);
  ExpectText(45, 9, "$", 0x0E);
  ExpectText(55, 9, "1,234,567", 0x0F);
  ExpectText(12, 10, "2", 0x0F);
  ExpectText(14, 10, kName29, 0x09);
  ExpectText(44, 10, "$", 0x0E);
  ExpectText(56, 10, "987,654", 0x09);
  for (int place = 3; place <= 10; ++place) {
    const int y = 8 + place;
    EXPECT_EQ(Ch(44, y), '$') << place;
    EXPECT_NE(Ch(62, y), ' ') << place;
    EXPECT_EQ(Ch(63, y), ' ') << place;
    EXPECT_EQ(At(14, y), 0x09) << place;
  }
  ExpectText(11, 18, "10", 0x0F);
  ExpectText(62, 18, "0", 0x09);
}

}  // namespace
