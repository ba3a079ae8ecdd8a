// tests/platform/screen_renderer_test.cpp: the sysop's terminal gets only
// what changed, with as few cursor moves and attribute changes as needed.
#include "platform/screen_renderer.h"

#include <algorithm>
#include <string>

#include "common/door_test.h"

namespace {

using platform::Console;

void Move(std::string& out, int row, int column) {
  out += "<" + std::to_string(row) + "," + std::to_string(column) + ">";
}
void Attr(std::string& out, uint8_t attr) { out += "{" + std::to_string(attr) + "}"; }
void Cursor(std::string& out, bool visible) { out += visible ? "[show]" : "[hide]"; }
void Bell(std::string& out) { out += "[bell]"; }

class ScreenRendererTest : public rqtest::DoorTest {
 protected:
  void SetUp() override {
    DoorTest::SetUp();
    term_.MoveCursor = Move;
    term_.SetAttribute = Attr;
    term_.ShowCursor = Cursor;
    term_.RingBell = Bell;
  }
  std::string Frame() {
    std::string out;
    platform::RenderFrame(Console, term_, screen_, out);
    return out;
  }
  platform::TerminalProfile term_;
  platform::ScreenRendererRecord screen_;
};

TEST_F(ScreenRendererTest, TheFirstFrameDrawsEveryCellAndAnUnchangedScreenSendsNothing) {
  std::string expected;
  for (int row = 0; row < 25; ++row) {
    expected += "<" + std::to_string(row) + ",0>" + (row == 0 ? "{7}" : "") + std::string(80, ' ');
  }
  expected += "<0,0>[show]";
  EXPECT_EQ(Frame(), expected);
  EXPECT_EQ(Frame(), "");
  platform::InvalidateScreen(screen_);
  EXPECT_EQ(Frame(), expected);
}

TEST_F(ScreenRendererTest, OnlyChangedCellsAreSentWithOneMovePerRun) {
  Frame();
  platform::SetCell(10, 5, 'A', 0x1E);
  platform::SetCell(11, 5, 'B', 0x1E);
  platform::SetCell(12, 5, 0x01, 0x8C);  // ☺, blinking light red
  platform::SetCell(20, 5, 0xC4, 0x8C);  // ─, after a gap
  EXPECT_EQ(Frame(), "<4,9>{30}AB{140}\xe2\x98\xba<4,19>\xe2\x94\x80<0,0>");
  // Writing the same cell again changes nothing on the terminal.
  platform::SetCell(10, 5, 'A', 0x1E);
  EXPECT_EQ(Frame(), "");
}

TEST_F(ScreenRendererTest, AfterTheTerminalsLastColumnTheNextCellMovesExplicitly) {
  Frame();
  platform::SetCell(80, 3, 'x', 7);
  platform::SetCell(1, 4, 'y', 7);
  platform::GotoXY(2, 4);
  // No reliance on the pending wrap: an explicit move to row 4, and the cursor
  // is known to stand after the y.
  EXPECT_EQ(Frame(), "<2,79>x<3,0>y");
  term_.Columns = 100;  // a wider terminal: no wrap after column 80
  platform::InvalidateScreen(screen_);
  Frame();
  platform::SetCell(80, 3, 'z', 7);
  platform::GotoXY(1, 4);
  EXPECT_EQ(Frame(), "<2,79>z<3,0>");
}

TEST_F(ScreenRendererTest, ABottomRightCellThatWouldScrollTheTerminalIsLeftOut) {
  Frame();
  platform::SetCell(80, 25, '#', 7);
  platform::SetCell(79, 25, '!', 7);
  term_.EatNewline = false;
  EXPECT_EQ(Frame(), "<24,78>!<0,0>");
  term_.EatNewline = true;
  platform::SetCell(80, 25, '%', 7);
  EXPECT_EQ(Frame(), "<24,79>%<0,0>");
}

TEST_F(ScreenRendererTest, ASmallerTerminalShowsTheTopLeftOfThePicture) {
  term_.Rows = 24;
  term_.Columns = 60;
  const std::string first = Frame();
  EXPECT_EQ(first.find("<24,"), std::string::npos);
  EXPECT_EQ(first.find("<0,60>"), std::string::npos);
  platform::SetCell(70, 1, 'x', 7);
  platform::SetCell(1, 25, 'x', 7);
  platform::GotoXY(70, 25);  // the cursor is off this terminal: left where it is
  EXPECT_EQ(Frame(), "");
}

TEST_F(ScreenRendererTest, ASmallTerminalsLastRowSaysSoOncePerPicture) {
  struct {
    int rows, columns;
    std::string notice;  // as the terminal's last row shows it
    int pictureRows;
  } const kCases[] = {
      {25, 80, "", 25},
      {40, 100, "", 25},
      {24, 80, "This terminal is 80x24, the door's screen needs 80x25", 23},
      {25, 79, "This terminal is 79x25, the door's screen needs 80x25", 24},
      {30, 60, "This terminal is 60x30, the door's screen needs 80x25", 25},
      // Cut before the last column, so that the terminal does not scroll.
      {25, 30, "This terminal is 30x25, the d", 24},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows));
    term_.Rows = c.rows;
    term_.Columns = c.columns;
    platform::InvalidateScreen(screen_);
    std::string expected;
    if (!c.notice.empty()) expected = "<" + std::to_string(c.rows - 1) + ",0>{112}" + c.notice;
    for (int row = 0; row < c.pictureRows; ++row) {
      expected += "<" + std::to_string(row) + ",0>" + (row == 0 ? "{7}" : "") +
                  std::string(static_cast<size_t>(std::min(c.columns, 80)), ' ');
    }
    expected += "<0,0>[show]";
    EXPECT_EQ(Frame(), expected);
    // Said once: the picture's changes follow without it.
    platform::SetCell(1, 1, 'x', 7);
    EXPECT_EQ(Frame(), "x<0,0>");
    platform::SetCell(1, 1, ' ', 7);
    Frame();
  }
  EXPECT_EQ(platform::SmallTerminalNotice(25, 80), "");
}

TEST_F(ScreenRendererTest, CursorVisibilityAndBellsAreSentOncePerChange) {
  Frame();
  platform::SetCursorVisible(false);
  platform::GotoXY(5, 5);
  EXPECT_EQ(Frame(), "[hide]");
  EXPECT_EQ(Frame(), "");
  platform::SetCursorVisible(true);
  EXPECT_EQ(Frame(), "<4,4>[show]");
  platform::Bell();
  platform::Bell();
  EXPECT_EQ(Frame(), "[bell]");
  EXPECT_EQ(Frame(), "");
}

}  // namespace
