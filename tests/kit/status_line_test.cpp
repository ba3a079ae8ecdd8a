// tests/kit/status_line_test.cpp: the status line's fields, Home, the cursor
// and screen save/restore.
#include "kit/status_line.h"

#include <array>

#include "common/door_test.h"
#include "kit/door_info.h"
#include "kit/door_input.h"
#include "kit/sysop_keys.h"
#include "platform/console.h"
#include "platform/fake/fake.h"

namespace {

using rqtest::ScreenRow;

// The door's window covers rows 1–23, leaving rows 24 and 25 for the status line.
class StatusLineTest : public rqtest::DoorTest {
 protected:
  void SetUp() override {
    DoorTest::SetUp();
    platform::ConsoleStartScreen();
    platform::Window(1, 1, 80, 23);
    // A 30-minute allowance with 4 whole minutes on gives 26 minutes left on the status line.
    kit::DoorStartTime = {11, 55, 30};  // 4 whole minutes before the fake clock's 12:00:00
    kit::DoorInfo.UserName = "Joe Caller";
    kit::DoorInfo.DoorTitle = "RopeQuest  v1.1";
    kit::DoorInfo.SecurityLevel = 50;
    kit::DoorInfo.MinutesAllowed = 30;
  }
  static void PressHome() {
    // Home arrives as a zero byte followed by 0x47. The status line consumes it, so ReadLocalKey
    // returns 0 instead of a key.
    platform::fake::TypeKeys(std::string("\0\x47", 2));
    EXPECT_EQ(kit::ReadLocalKey(), 0);
  }
};

TEST_F(StatusLineTest, TheCallersDataAtTheirPositions) {
  kit::UpdateStatusLine(true);
  // The widths are 12 + 20 + 15 + 18 + 15 = 80. The name starts at column 2, the title takes
  // columns 33–47, and the time-on count ends at column 79 followed by one space.
  const std::string row24 = " Joe Caller " + std::string(20, ' ') + "RopeQuest  v1.1" + std::string(18, ' ') +
                            "Time On  :   4 ";
  // The widths are 19 + 13 + 15 + 4 + 7 + 7 + 15 = 80. "(LOCAL)" stands where a rate would go
  // because BaudRate is 0.
  const std::string row25 = " Security Level: 50" + std::string(13, ' ') + "[HOME] For Help" + std::string(4, ' ') +
                            "(LOCAL)" + std::string(7, ' ') + "Time Left : 26 ";
  EXPECT_EQ(ScreenRow(24), row24);
  EXPECT_EQ(ScreenRow(25), row25);
  // Both rows are drawn entirely in attribute 0x70, whatever colour the door was using.
  for (int x = 1; x <= 80; ++x) {
    ASSERT_EQ(platform::CellAttr(x, 24), 0x70);
    ASSERT_EQ(platform::CellAttr(x, 25), 0x70);
  }
}

TEST_F(StatusLineTest, TheRateOfARemoteCallerIsCentredAboutColumn55) {
  kit::DoorInfo.BaudRate = 2400;
  kit::UpdateStatusLine(true);
  // Index 51 is column 52, so "(2400)" fills columns 52–57. "(115200)" is two characters wider and
  // starts one column earlier, at 51.
  EXPECT_EQ(ScreenRow(25).substr(51, 6), "(2400)");
  kit::DoorInfo.BaudRate = 115200;
  kit::UpdateStatusLine(true);
  EXPECT_EQ(ScreenRow(25).substr(50, 8), "(115200)");
}

TEST_F(StatusLineTest, TitlesAreCentredAboutColumn40) {
  kit::DoorInfo.DoorTitle = std::string(15, 'T');
  kit::UpdateStatusLine(true);
  // 15 characters take columns 33–47, centred on 40. With 16 characters the extra one goes to the
  // left, so the title starts at column 32.
  EXPECT_EQ(ScreenRow(24).substr(31, 17), " " + std::string(15, 'T') + " ");
  kit::DoorInfo.DoorTitle = std::string(16, 'T');
  kit::UpdateStatusLine(true);
  EXPECT_EQ(ScreenRow(24).substr(30, 18), " " + std::string(16, 'T') + " ");
}

TEST_F(StatusLineTest, NegativeAndWideMinuteCounts) {
  kit::DoorInfo.MinutesAllowed = 0;
  // An allowance of 0 with 4 minutes on gives -4. The false argument repaints the fields without
  // clearing the rows first.
  kit::UpdateStatusLine(false);
  EXPECT_EQ(ScreenRow(25).substr(65, 14), "Time Left : -4");
  // Four digits reach column 80 without scrolling the two rows.
  kit::DoorInfo.MinutesAllowed = 1444;
  kit::UpdateStatusLine(false);
  // 1444 - 4 = 1440 fills the field right up to column 80 with no trailing space. Row 24 is
  // unchanged, so writing column 80 did not scroll the rows.
  EXPECT_EQ(ScreenRow(25).substr(65, 15), "Time Left :1440");
  EXPECT_EQ(ScreenRow(24).substr(1, 10), "Joe Caller");
}

// A count wider than its field starts further left: the number shows whole,
// never cut at column 80.
TEST_F(StatusLineTest, WideCountsShowWhole) {
  // 15292 - 4 = 15288 has five digits, so the field starts one column further left. -32768 - 4 =
  // -32772 shows the result is not held in 16 bits. A start at midnight gives 720 minutes on, and
  // 30 - 720 = -690.
  struct {
    int16_t allowed;
    kit::DoorStartTimeRecord start;  // the fake clock stands at 12:00:00
    std::string row24End, row25End;
  } const kCases[] = {
      {15292, {11, 55, 30}, "Time On  :   4 ", "Time Left :15288"},
      {-32768, {11, 55, 30}, "Time On  :   4 ", "Time Left :-32772"},
      {30, {0, 0, 0}, "Time On  : 720 ", "Time Left :-690"},
  };
  for (const auto& c : kCases) {
    kit::DoorInfo.MinutesAllowed = c.allowed;
    kit::DoorStartTime = c.start;
    kit::UpdateStatusLine(true);
    EXPECT_EQ(ScreenRow(24).substr(80 - c.row24End.size()), c.row24End) << c.allowed;
    EXPECT_EQ(ScreenRow(25).substr(80 - c.row25End.size()), c.row25End) << c.allowed;
    // A widened count does not shift the rate field in the middle of row 25.
    EXPECT_EQ(ScreenRow(25).substr(51, 7), "(LOCAL)") << c.allowed;
  }
}

TEST_F(StatusLineTest, WithoutRedrawAShorterFieldLeavesItsOldTail) {
  kit::UpdateStatusLine(true);
  kit::DoorInfo.UserName = "Al";
  kit::UpdateStatusLine(false);
  // Without a redraw the new name and one space overwrite "Joe ", and " Caller" from the old name
  // stays. Passing true clears the row first.
  EXPECT_EQ(ScreenRow(24).substr(0, 12), " Al  Caller ");
  kit::UpdateStatusLine(true);
  EXPECT_EQ(ScreenRow(24).substr(0, 12), " Al         ");
}

TEST_F(StatusLineTest, HomeTogglesTheKeyHelpClearingTheRowsEachTime) {
  // ROPEQUEST_SHELL turns on the shell key shown in the help rows.
  platform::fake::SetEnv("ROPEQUEST_SHELL", "1");  // the shell key is on
  kit::UpdateStatusLine(true);
  PressHome();
  EXPECT_TRUE(kit::StatusLine.StatusHelpMode);
  // The help rows are laid out at fixed widths that add up to 80 columns.
  const std::string row24 = " [F6] Take 5 Minutes" + std::string(9, ' ') + "[ALT]+[D] Drop To DOS" +
                            std::string(14, ' ') + "[F9] Quit Door" + std::string(2, ' ');
  const std::string row25 = " [F7] Give 5 Minutes" + std::string(9, ' ') + "[F10] Chat Mode" + std::string(36, ' ');
  EXPECT_EQ(ScreenRow(24), row24);
  EXPECT_EQ(ScreenRow(25), row25);
  PressHome();
  EXPECT_FALSE(kit::StatusLine.StatusHelpMode);
  EXPECT_EQ(ScreenRow(24).substr(0, 22), " Joe Caller           ");
  EXPECT_EQ(ScreenRow(25).substr(0, 20), " Security Level: 50 ");
}

TEST_F(StatusLineTest, TheHelpNamesTheShellKeyOnlyWhereAltDOpensAShell) {
  using platform::fake::Fake;
  const std::string withShell = " [F6] Take 5 Minutes" + std::string(9, ' ') + "[ALT]+[D] Drop To DOS" +
                                std::string(14, ' ') + "[F9] Quit Door" + std::string(2, ' ');
  const std::string withoutShell = " [F6] Take 5 Minutes" + std::string(44, ' ') + "[F9] Quit Door" + std::string(2, ' ');
  const std::string row25 = " [F7] Give 5 Minutes" + std::string(9, ' ') + "[F10] Chat Mode" + std::string(36, ' ');
  struct {
    const char* name;
    const char* setting;  // ROPEQUEST_SHELL
    bool localTerminal;   // standard input is a terminal
    bool headless;        // that terminal is the caller's line
    // The shell key is listed only when ROPEQUEST_SHELL is set to something other than "0",
    // standard input is a terminal, and that terminal is not the caller's line.
    const std::string& row24;
  } const kCases[] = {
      {"not set", nullptr, true, false, withoutShell},
      {"set to 0", "0", true, false, withoutShell},
      {"set, no terminal", "1", false, false, withoutShell},
      {"set, the terminal is the caller's", "1", true, true, withoutShell},
      {"set, the sysop's own terminal", "1", true, false, withShell},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // The environment is cleared in every case so a setting from the previous case does not carry
    // over.
    Fake.Env.clear();
    if (c.setting != nullptr) platform::fake::SetEnv("ROPEQUEST_SHELL", c.setting);
    Fake.LocalTerminal = c.localTerminal;
    Fake.ScreenHeadless = c.headless;
    // Setting the flag directly draws the help rows without going through a Home keypress.
    kit::StatusLine.StatusHelpMode = true;
    kit::UpdateStatusLine(true);
    EXPECT_EQ(ScreenRow(24), c.row24);
    EXPECT_EQ(ScreenRow(25), row25);
  }
}

TEST_F(StatusLineTest, TheDoorsCursorAndColourAreLeftAsTheyWere) {
  platform::GotoXY(17, 9);
  platform::SetTextAttr(0x1E);
  // The status rows lie outside the door's window, so drawing them must restore the cursor, the
  // attribute, the window and cursor visibility afterwards.
  kit::UpdateStatusLine(true);
  EXPECT_EQ(platform::WhereX(), 17);
  EXPECT_EQ(platform::WhereY(), 9);
  EXPECT_EQ(platform::GetTextAttr(), 0x1E);
  EXPECT_EQ(platform::Console.WindowTop, 1);
  EXPECT_EQ(platform::Console.WindowBottom, 23);
  EXPECT_TRUE(platform::Console.CursorVisible);
}

TEST_F(StatusLineTest, TheCursorShapeIsReadOnlyOnce) {
  kit::HideCursor();
  EXPECT_FALSE(platform::Console.CursorVisible);
  kit::ShowCursor();
  EXPECT_TRUE(platform::Console.CursorVisible);
  const int16_t shape = kit::StatusLine.SavedCursorShape;
  // -1 means the shape has not been read yet. After the first hide/show it holds the console's
  // shape.
  EXPECT_NE(shape, -1);
  // Hidden by someone else meanwhile: the shape kept from the first read returns.
  platform::SetCursorVisible(false);
  kit::ShowCursor();
  EXPECT_TRUE(platform::Console.CursorVisible);
  EXPECT_EQ(kit::StatusLine.SavedCursorShape, shape);
}

TEST_F(StatusLineTest, SaveAndRestoreTheWholeScreen) {
  for (int y = 1; y <= 25; ++y)
    for (int x = 1; x <= 80; ++x) platform::SetCell(x, y, static_cast<uint8_t>(x + y), static_cast<uint8_t>(x * y));
  // 80 x 25 cells x 2 bytes = 4000, stored row after row as character then attribute. Cell (1,1)
  // gives 2 and 1. Cell (80,25) gives 105, and its attribute 2000 truncated to 8 bits.
  std::array<uint8_t, 4000> saved{};
  kit::SaveScreenRect(1, 1, 80, 25, saved);
  EXPECT_EQ(saved[0], 2);
  EXPECT_EQ(saved[1], 1);
  EXPECT_EQ(saved[3998], 105);
  EXPECT_EQ(saved[3999], static_cast<uint8_t>(2000));
  const auto before = platform::Console.Cells;
  platform::GotoXY(5, 5);
  platform::ClrScr();
  platform::GotoXY(7, 8);
  // Restoring puts back the cells only, so the cursor stays at (7,8).
  kit::RestoreScreenRect(1, 1, 80, 25, saved);
  EXPECT_EQ(platform::Console.Cells, before);
  EXPECT_EQ(platform::WhereX(), 7);
  EXPECT_EQ(platform::WhereY(), 8);
}

TEST_F(StatusLineTest, ARectangleIsCopiedRowAfterRow) {
  platform::SetCell(3, 2, 'a', 1);
  platform::SetCell(4, 2, 'b', 2);
  platform::SetCell(3, 3, 'c', 3);
  platform::SetCell(4, 3, 'd', 4);
  std::array<uint8_t, 8> rect{};
  // Two rows of two cells need 8 bytes.
  kit::SaveScreenRect(3, 2, 4, 3, rect);
  EXPECT_EQ(rect, (std::array<uint8_t, 8>{'a', 1, 'b', 2, 'c', 3, 'd', 4}));
  // A buffer can be restored at another origin of the same size: 'd' from (4,3) lands at (11,21),
  // and attribute 3 from (3,3) lands at (10,21).
  kit::RestoreScreenRect(10, 20, 11, 21, rect);
  EXPECT_EQ(platform::CellChar(11, 21), 'd');
  EXPECT_EQ(platform::CellAttr(10, 21), 3);
  // A buffer too small for the rectangle is left alone.
  std::array<uint8_t, 6> small{};
  // Six bytes cannot hold the 8 that are needed, so nothing is written.
  kit::SaveScreenRect(3, 2, 4, 3, small);
  EXPECT_EQ(small, (std::array<uint8_t, 6>{}));
}

TEST_F(StatusLineTest, F6AndF7TakeAndGiveFiveMinutes) {
  kit::UpdateStatusLine(true);
  // Each F7 gives 5 minutes: 30 + 15 = 45, so 41 are left. One F6 then takes 5, leaving 36. Both
  // keys are consumed, while an ordinary key like 'y' is returned.
  platform::fake::TypeKeys(std::string("\0\x41\0\x41\0\x41", 6));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(kit::ReadLocalKey(), 0);
  EXPECT_EQ(kit::DoorInfo.MinutesAllowed, 45);
  EXPECT_EQ(ScreenRow(25).substr(65, 14), "Time Left : 41");
  platform::fake::TypeKeys(std::string("\0\x40", 2));
  EXPECT_EQ(kit::ReadLocalKey(), 0);
  EXPECT_EQ(ScreenRow(25).substr(65, 14), "Time Left : 36");
  platform::fake::TypeKeys("y");
  EXPECT_EQ(kit::ReadLocalKey(), 'y');
}

}  // namespace
