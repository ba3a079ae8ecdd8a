// tests/kit/terminal_output_test.cpp: the double path to the caller and the local screen.
#include "kit/terminal_output.h"

#include "common/door_test.h"
#include "kit/door_info.h"
#include "kit/door_input.h"
#include "kit/serial_port.h"
#include "kit/status_line.h"
#include "platform/console.h"
#include "platform/fake/fake.h"

namespace {

using platform::fake::Fake;
using rqtest::ScreenRow;

// Each test starts on a fresh console with the door's window at rows 1-23, so rows 24-25 stay
// outside it for the status line; nothing goes to the caller unless the test calls Remote.
class TerminalOutputTest : public rqtest::DoorTest {
 protected:
  // The base SetUp runs first, so the screen and window are set up after the shared reset and are
  // not undone by it.
  void SetUp() override {
    DoorTest::SetUp();
    platform::ConsoleStartScreen();
    platform::Window(1, 1, 80, 23);
  }
  // A caller at 2400 bits per second on an open port.
  static void Remote() {
    // ALocalRunNeverSendsToThePort shows that an open port alone sends nothing, so the rate is set
    // too.
    kit::DoorInfo.BaudRate = 2400;
    kit::ComOpen(1);
    // A failed ASSERT here returns only from Remote, not from the test, which then goes on without
    // a port.
    ASSERT_TRUE(kit::SerialPort.PortOpen);
  }
};

// The low nibble is the foreground, bits 4-6 the background and bit 7 blink; red and blue swap
// places in ANSI's order. For example 140 = 0x8C gives blink 5, bold 1 from bit 3, colour 4 (red)
// as 31 and background 0 as 40.
TEST(AnsiColorCodeTest, BuildsTheFullStateInAnsiColourOrder) {
  struct {
    uint16_t attribute;
    std::string code;
  } const cases[] = {
      {7, "\x1b[0;37;40m"},        {14, "\x1b[0;1;33;40m"},   {140, "\x1b[0;5;1;31;40m"},
      {31, "\x1b[0;1;37;44m"},     {0, "\x1b[0;30;40m"},      {0x70, "\x1b[0;30;47m"},
      {0x61, "\x1b[0;34;43m"},     {0x34, "\x1b[0;31;46m"},   {0x8B, "\x1b[0;5;1;36;40m"},
      {0x1FF, "\x1b[0;5;1;37;47m"},  // only the low byte counts
  };
  for (const auto& c : cases) EXPECT_EQ(kit::AnsiColorCode(c.attribute), c.code) << c.attribute;
}

// The attribute still changes on the local screen: 14 on 1 gives 0x1E.
TEST_F(TerminalOutputTest, ALocalRunNeverSendsToThePort) {
  kit::ComOpen(1);  // even with a port open
  kit::DoorSetColor(14, 1);
  kit::DoorWrite("hello");
  kit::DoorWriteLn(" there");
  kit::DoorGotoXY(3, 3);
  kit::DoorClearScreen();
  EXPECT_EQ(Fake.LineOutput, "");
  EXPECT_EQ(platform::GetTextAttr(), 0x1E);
}

// The local screen interprets the escape, so only "Hi!" shows and '!' gets bold red, 0x0C, while
// the caller receives the raw bytes unchanged.
TEST_F(TerminalOutputTest, TheCallerGetsTheSameBytesAfterTheLocalScreen) {
  Remote();
  kit::DoorWrite("Hi\x1b[1;31m!");
  EXPECT_EQ(Fake.LineOutput, "Hi\x1b[1;31m!");
  EXPECT_EQ(ScreenRow(1).substr(0, 4), "Hi! ");
  EXPECT_EQ(platform::CellAttr(3, 1), 0x0C);
}

// ANSI cursor position takes row;column, so x=5, y=10 is sent as ESC[10;5H.
TEST_F(TerminalOutputTest, GotoXYSendsRowFirst) {
  Remote();
  kit::DoorGotoXY(5, 10);
  EXPECT_EQ(Fake.LineOutput, "\x1b[10;5H");
  EXPECT_EQ(platform::WhereX(), 5);
  EXPECT_EQ(platform::WhereY(), 10);
}

// A background of 8 stands for blink: 12 + 8 * 16 = 140, 0x8C.
TEST_F(TerminalOutputTest, BlinkingColourSendsTheFullCodeAndSetsTheAttribute) {
  Remote();
  kit::DoorSetColor(12, 8);
  EXPECT_EQ(Fake.LineOutput, "\x1b[0;5;1;31;40m");
  EXPECT_EQ(platform::GetTextAttr(), 140);
}

// The order is: text, light gray, CR LF, then the code of 14 on 1 again, and the remembered
// colours stay 14 and 1.
TEST_F(TerminalOutputTest, WriteLnEndsTheLineInLightGrayAndRestoresTheColour) {
  Remote();
  kit::DoorSetColor(14, 1);
  Fake.LineOutput.clear();
  kit::DoorWriteLn("ab");
  EXPECT_EQ(Fake.LineOutput, "ab\x1b[0;37;40m\r\n\x1b[0;1;33;44m");
  EXPECT_EQ(kit::DoorForeground(), 14);
  EXPECT_EQ(kit::DoorBackground(), 1);
  EXPECT_EQ(platform::WhereX(), 1);
  EXPECT_EQ(platform::WhereY(), 2);
}

// The background is reported as 8, the blink value passed in, not 0.
TEST_F(TerminalOutputTest, BackgroundIncludesBlink) {
  kit::DoorSetColor(12, 8);
  EXPECT_EQ(kit::DoorForeground(), 12);
  EXPECT_EQ(kit::DoorBackground(), 8);
}

// Without ANSI, DoorSetColor leaves the attribute at 0x1E and DoorGotoXY leaves the cursor at 11
// after the 'x'. The clear sends only a form feed, yet still blanks the local window.
TEST_F(TerminalOutputTest, WithoutAnsiNoCodesAreProducedOnEitherSide) {
  Remote();
  kit::DoorInfo.AnsiEnabled = false;
  platform::SetTextAttr(0x1E);
  platform::GotoXY(10, 10);
  platform::WriteChar('x');
  kit::DoorSetColor(12, 8);
  EXPECT_EQ(platform::GetTextAttr(), 0x1E);
  kit::DoorGotoXY(5, 5);
  EXPECT_EQ(platform::WhereX(), 11);
  kit::DoorWriteLn("ab");
  EXPECT_EQ(Fake.LineOutput, "ab\r\n");
  kit::DoorClearScreen();
  EXPECT_EQ(Fake.LineOutput, "ab\r\n\f");
  EXPECT_EQ(ScreenRow(10), std::string(80, ' '));
  EXPECT_EQ(platform::WhereX(), 1);
  EXPECT_EQ(platform::WhereY(), 1);
}

// Only ESC[2J ESC[H reaches the caller; rows 24-25 are redrawn on the local screen alone, with the
// 75 minutes given after the first draw.
TEST_F(TerminalOutputTest, ClearScreenLeavesTheStatusLineDrawn) {
  Remote();
  kit::DoorInfo.UserName = "Joe Caller";
  kit::DoorStartTime = {12, 0, 0};
  kit::UpdateStatusLine(true);
  // The sysop gave time meanwhile: the clear redraws the line with it.
  kit::DoorInfo.MinutesAllowed = 75;
  Fake.LineOutput.clear();
  kit::DoorClearScreen();
  EXPECT_EQ(Fake.LineOutput, "\x1b[2J\x1b[H");
  EXPECT_EQ(ScreenRow(1), std::string(80, ' '));
  EXPECT_EQ(ScreenRow(24).substr(1, 11), "Joe Caller ");
  EXPECT_EQ(ScreenRow(25).substr(65, 14), "Time Left : 75");
  EXPECT_EQ(ScreenRow(25).substr(32, 15), "[HOME] For Help");
  EXPECT_EQ(platform::CellAttr(1, 24), 0x70);
}

// Each shortcut sets the local attribute and sends exactly what AnsiColorCode gives for it; 140 is
// light red (12) with blink.
TEST_F(TerminalOutputTest, ColourShortcuts) {
  struct {
    void (*shortcut)();
    uint8_t attr;
  } const cases[] = {
      {kit::ColWhite, 15},      {kit::ColYellow, 14},      {kit::ColRed, 4},
      {kit::ColBlue, 1},        {kit::ColLightBlue, 9},    {kit::ColLightMagenta, 13},
      {kit::ColDarkGray, 8},    {kit::ColLightGray, 7},    {kit::ColCyan, 3},
      {kit::ColLightCyan, 11},  {kit::ColBlinkLightRed, 140},
  };
  Remote();
  for (const auto& c : cases) {
    Fake.LineOutput.clear();
    c.shortcut();
    EXPECT_EQ(platform::GetTextAttr(), c.attr);
    EXPECT_EQ(Fake.LineOutput, kit::AnsiColorCode(c.attr));
  }
}

}  // namespace
