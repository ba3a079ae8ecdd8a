// tests/screens/panels_test.cpp: the title, the menus, the notices and the help.
#include "screens/panels.h"

#include <map>
#include <string>

#include "screen_fixture.h"
#include "screens/art.h"
#include "screens/art_data.h"

namespace {

using platform::fake::Fake;

class PanelsTest : public rqtest::ScreenTest {
 protected:
  // The pause prompt was shown at (x, y): after the key it is wiped with 13
  // black blanks there, and only there.
  static void ExpectPauseAt(int x, int y) {
    ExpectText(x, y, std::string(13, ' '), 0x00);
    EXPECT_NE(At(x + 13, y), 0x00);
    EXPECT_TRUE(Sent().find("\x1b[" + std::to_string(y) + ";" + std::to_string(x) + "H") != std::string::npos);
  }
  static void ExpectArtPieces() {
    const auto pieces = rqtest::SplitPieces(Sent());
    ASSERT_FALSE(pieces.empty());
    for (const std::string& piece : pieces) {
      EXPECT_LE(piece.size(), 255u);
      std::string bad;
      EXPECT_TRUE(rqtest::OnlyArtSequences(piece, &bad)) << bad;
    }
    EXPECT_TRUE(pieces.back().ends_with("\x1b[0m\x1b[255D"));
  }
  // The signboard's outline from (left, top) to (right, bottom).
  static void ExpectSign(int left, int top, int right, int bottom) {
    EXPECT_EQ(At(left, top), 0x77);
    EXPECT_EQ(Ch(left + 1, top), 0xDC);
    EXPECT_EQ(At(left + 1, top), 0x78);
    EXPECT_EQ(Ch(left + 1, top + 1), 0xDD);
    EXPECT_EQ(Ch(right - 1, bottom - 1), 0xDE);
    EXPECT_EQ(At(right, bottom - 1), 0x77);
    EXPECT_EQ(Ch(right - 1, bottom), 0xDF);
    EXPECT_EQ(Ch(right + 1, top + 1), ' ');
    EXPECT_EQ(At(right + 1, top + 1), 0x0F);
    EXPECT_EQ(At(left - 1, top + 1), 0x0F);
    if (bottom < 23) {
      EXPECT_EQ(At(left + 1, bottom + 1) >> 4, 0);
    }
  }
};

constexpr uint8_t kWhiteOnCyan = 0x3F, kBlackOnCyan = 0x30, kDarkGrayOnCyan = 0x38, kLightCyanOnCyan = 0x3B;

struct MenuCase {
  const char* Name;
  void (*Draw)();
  int SignBottom;
  std::vector<std::pair<char, std::string>> Items;
  int PromptRow;
  int CursorRow;
};

void MainSysop() { screens::DrawMainMenu(true); }
void MainUser() { screens::DrawMainMenu(false); }

TEST_F(PanelsTest, MenusShowTheirItemsAndLeaveTheCursorRightOfThePrompt) {
  const MenuCase cases[] = {
      {"main, sysop", MainSysop, 19,
       {{'P', "Play RopeQuest"}, {'H', "HighScores"}, {'I', "Instructions"}, {'S', "Sysop Menu"},
        {'Y', "Your Info"}, {'Q', "Quit RopeQuest"}},
       15, 15},
      {"main, user", MainUser, 19,
       {{'P', "Play RopeQuest"}, {'H', "HighScores"}, {'I', "Instructions"}, {0, ""}, {'Y', "Your Info"},
        {'Q', "Quit RopeQuest"}},
       15, 15},
      {"sysop", screens::DrawSysopMenu, 17,
       {{'T', "Turns Per Day"}, {'B', "Toggle Bells"}, {'S', "SecLevel"}, {'Q', "Quit to Main"}}, 13, 13},
      {"limit", screens::DrawLimitMenu, 16, {{'H', "HighScores"}, {'Y', "Your Info"}, {'Q', "Quit to BBS"}}, 12, 12},
  };
  for (const MenuCase& c : cases) {
    SCOPED_TRACE(c.Name);
    rqtest::ResetAllRecords();
    SetUp();
    c.Draw();
    ExpectSign(21, 1, 58, c.SignBottom);
    int row = 5;
    for (const auto& [key, label] : c.Items) {
      if (key == 0) {
        ExpectText(29, row, std::string(21, '\xC4'), kBlackOnCyan);
        ExpectText(31, row, "\xC4", kBlackOnCyan);
      } else {
        ExpectText(31, row, std::string(1, key), kWhiteOnCyan);
        ExpectText(33, row, "-", kDarkGrayOnCyan);
        ExpectText(35, row, label, kBlackOnCyan);
      }
      ++row;
    }
    // The menu box ends right below the last item; the prompt box holds "»".
    EXPECT_EQ(Ch(27, 4), 0xDA);
    EXPECT_EQ(Ch(27, row), 0xC0);
    EXPECT_EQ(At(26, 5), kBlackOnCyan);
    ExpectText(34, c.PromptRow, "\xAF", kLightCyanOnCyan);
    EXPECT_EQ(Ch(27, c.PromptRow - 1), 0xDA);
    ExpectCursor(36, c.CursorRow);
    ExpectArtPieces();
    ExpectColumn80UntouchedAndNoScroll();
    // The art ends at column 1 of the sign's last row; the cursor is moved from there.
    EXPECT_TRUE(Sent().ends_with("\x1b[0m\x1b[255D\x1b[" + std::to_string(c.CursorRow) + ";36H"));
  }
}

TEST_F(PanelsTest, TheUserMenuHasNoSysopItem) {
  screens::DrawMainMenu(false);
  for (int y = 1; y <= 23; ++y) EXPECT_EQ(rqtest::ScreenRow(y).find("Sysop"), std::string::npos);
  ExpectText(31, 9, "Y", kWhiteOnCyan);
  ExpectText(31, 10, "Q", kWhiteOnCyan);
}

TEST_F(PanelsTest, TheTitleShowsBannerLetteringVersionAndBothFigures) {
  KeyForPause();
  screens::ShowTitle();
  ExpectSign(18, 1, 60, 18);
  ExpectText(26, 4, "Lanternly's", kLightCyanOnCyan);
  ExpectText(46, 12, "v1.1", kLightCyanOnCyan);
  // The lettering: white line-drawing characters on cyan within rows 5-12,
  // columns 24-53.
  int strokes = 0;
  for (int y = 5; y <= 12; ++y)
    for (int x = 24; x <= 53; ++x) {
      const uint8_t ch = Ch(x, y);
      if (ch >= 0xB3 && ch <= 0xDA && !(y == 12 && x >= 46 && x <= 49)) {
        EXPECT_EQ(At(x, y), kWhiteOnCyan) << x << "," << y;
        ++strokes;
      }
    }
  EXPECT_GT(strokes, 80);
  // The box sits on the sign without a margin: border at columns 23 and 54.
  EXPECT_EQ(Ch(23, 3), 0xDA);
  EXPECT_EQ(Ch(54, 15), 0xD9);
  // Posts and grass.
  for (int y = 19; y <= 21; ++y) {
    EXPECT_EQ(At(35, y) >> 4, 7);
    EXPECT_EQ(At(40, y) >> 4, 7);
  }
  for (int x = 1; x <= 79; ++x) EXPECT_EQ(At(x, 23) >> 4, 2) << x;
  // The ropes at columns 12 and 73 come down from the top edge to the heads.
  for (int x : {12, 73}) {
    EXPECT_EQ(Ch(x, 1), 0xB3);
    EXPECT_EQ(At(x, 1), 0x70);
    EXPECT_EQ(Ch(x, 2), 0xB3);
    EXPECT_NE(Ch(x, 3), ' ');
  }
  // Figure A left of the sign, figure B right of it: hair, face, shoes.
  EXPECT_EQ(At(8, 7) & 15, 12);
  EXPECT_EQ(At(69, 7) & 15, 12);
  EXPECT_EQ(At(62, 7) & 15, 6);  // B's long hair
  ExpectText(5, 21, "\xDF", 0x78);  // A's dark shoe on its light gray sole
  ExpectCanvas(screens::TitleCanvas(), 1, 11);
  ExpectCanvas(screens::TitleCanvas(), 13, 19);
  ExpectCanvas(screens::TitleCanvas(), 21, 23);
  ExpectPauseAt(47, 20);
  EXPECT_EQ(platform::Console.ScrollCount, 0u);
  for (int y = 1; y <= 23; ++y) EXPECT_EQ(Ch(80, y), ' ');
}

TEST_F(PanelsTest, TodaysHighIsCentredOnColumn41) {
  struct {
    std::string name;
    long double score;
    std::string text;
  } const cases[] = {
      {"Kim", 5300, "Today's High : Kim - 5,300"},
      {"Nobody", 0, "Today's High : Nobody - 0"},
      {"A Thirty Character Name Here!!", 1234567, "Today's High : A Thirty Character Name Here!! - 1,234,567"},
  };
  for (const auto& c : cases) {
    rqtest::ResetAllRecords();
    SetUp();
    KeyForPause();
    screens::ShowTodaysHigh(c.name, c.score);
    const int start = 41 - static_cast<int>(c.text.size()) / 2;
    ExpectText(start, 5, c.text, kBlackOnCyan);
    ExpectSign(12, 2, 73, 9);
    EXPECT_EQ(Ch(18, 4), 0xDA);
    EXPECT_EQ(At(17, 5), kBlackOnCyan);
    ExpectPauseAt(36, 12);
    ExpectColumn80UntouchedAndNoScroll();
  }
}

TEST_F(PanelsTest, NoticesShowTheirTextsAndPauseUnderThePanel) {
  struct Notice {
    const char* Name;
    void (*Show)();
    std::vector<std::tuple<int, int, std::string>> Lines;
  };
  const Notice notices[] = {
      {"no words", screens::ShowNoWordsLeft,
       {{29, 7, "You've played all of"}, {29, 8, "your words for today,"}, {26, 9, "please play again tomorrow."}}},
      {"no time", screens::ShowNoTimeLeft,
       {{30, 7, "You're out of time"}, {29, 8, "remaining for today,"}, {26, 9, "please play again tomorrow."}}},
  };
  for (const Notice& n : notices) {
    SCOPED_TRACE(n.Name);
    rqtest::ResetAllRecords();
    SetUp();
    KeyForPause();
    n.Show();
    for (const auto& [x, y, text] : n.Lines) ExpectText(x, y, text, kWhiteOnCyan);
    ExpectSign(17, 3, 62, 14);
    EXPECT_EQ(Ch(20, 4), 0xCE);
    EXPECT_EQ(At(20, 4), 0x10);  // black lattice on blue
    EXPECT_EQ(Ch(24, 5), 0xDA);
    EXPECT_EQ(At(23, 6), kBlackOnCyan);
    EXPECT_EQ(Ch(54, 11), 0xD9);
    ExpectPauseAt(33, 17);
    EXPECT_TRUE(Sent().substr(Sent().find(kit::kAnsiClearScreen) + kit::kAnsiClearScreen.size()).starts_with("\x1b[40m\x1b[0;37;40m\r\n"));
    ExpectArtPieces();
    ExpectColumn80UntouchedAndNoScroll();
  }
}

TEST_F(PanelsTest, RolloverAndBulletinNoticesDoNotWait) {
  screens::ShowMonthlyRollover();
  ExpectText(26, 7, "Please Hold, Monthly Rollover...", kWhiteOnCyan);
  ExpectSign(17, 3, 67, 12);
  EXPECT_EQ(At(20, 4), 0x10);
  ExpectCursor(1, 15);
  ExpectColumn80UntouchedAndNoScroll();
  ExpectArtPieces();

  rqtest::ResetAllRecords();
  SetUp();
  screens::ShowWritingBulletins();
  ExpectText(24, 5, "Writing Bulletins...   Please Hold....", kWhiteOnCyan);
  ExpectSign(12, 2, 73, 9);
  ExpectCursor(1, 10);
  ExpectColumn80UntouchedAndNoScroll();
  ExpectArtPieces();
}

TEST_F(PanelsTest, HelpIsCyanTextAtItsColumnsWithThePauseAt31) {
  // The caller's picture while the help waits at its pause: every byte sent
  // until the key, drawn again on a fresh screen.
  std::string sentAtPause;
  platform::fake::TypeKeys(" ");
  Fake.OnReadKey = [&](uint8_t) { sentAtPause = Sent(); };
  screens::ShowHelp();
  ExpectPauseAt(31, 21);  // wiped after the key
  ExpectColumn80UntouchedAndNoScroll();
  ASSERT_FALSE(sentAtPause.empty());
  rqtest::ResetAllRecords();
  rqtest::StartRemoteDoor();
  kit::LocalWrite(sentAtPause);

  // The first column of each text row; the other rows of 1-20 stay blank
  // (a title with its underline, four paragraphs, a closing line).
  const std::map<int, int> kFirstColumn = {{1, 27},  {2, 27},  {4, 6},  {5, 6},  {6, 6},  {8, 6},
                                           {9, 6},   {11, 6},  {13, 6}, {14, 6}, {15, 6}, {16, 6},
                                           {18, 6},  {19, 36}};
  for (int y = 1; y <= 20; ++y) {
    SCOPED_TRACE("row " + std::to_string(y));
    const std::string row = rqtest::ScreenRow(y);
    const auto first = kFirstColumn.find(y);
    if (first == kFirstColumn.end()) {
      EXPECT_EQ(row, std::string(80, ' '));
      continue;
    }
    const size_t start = static_cast<size_t>(first->second - 1);
    EXPECT_EQ(row.find_first_not_of(' '), start);
    EXPECT_EQ(row[79], ' ') << "the text ends before the last column";
    for (int x = first->second; x <= 80; ++x)
      if (Ch(x, y) != ' ') {
        EXPECT_EQ(At(x, y), 0x03) << "cyan on black at column " << x;
      }
  }
  // The title is framed by two squares and underlined with a line as long.
  const std::string title = RowText(1, 27, 80).substr(0, RowText(1, 27, 80).find_last_not_of(' ') + 1);
  EXPECT_EQ(title.front(), '\xFE');
  EXPECT_EQ(title.back(), '\xFE');
  EXPECT_NE(title.find("RopeQuest Help"), std::string::npos);
  EXPECT_EQ(RowText(2, 27, 80), std::string(title.size(), '\xC4') + std::string(54 - title.size(), ' '));

  // The pause prompt at column 31 of row 21, with the cursor on its first
  // character: red brackets, white squares, "PAUSE" in blue.
  EXPECT_EQ(RowText(21, 1, 30), std::string(30, ' '));
  ExpectText(31, 21, "[", 0x04);
  ExpectText(32, 21, "\xFE", 0x0F);
  ExpectText(33, 21, "] ", 0x04);
  ExpectText(35, 21, "PAUSE", 0x01);
  ExpectText(40, 21, " [", 0x04);
  ExpectText(42, 21, "\xFE", 0x0F);
  ExpectText(43, 21, "]", 0x04);
  ExpectCursor(31, 21);
}

}  // namespace
