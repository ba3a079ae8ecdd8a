// tests/platform/console_test.cpp: the cell buffer's window, wrap and scroll.
#include "platform/console.h"

#include "common/door_test.h"

namespace {

using rqtest::DoorTest;
using rqtest::ScreenRow;

class ConsoleTest : public DoorTest {};

TEST_F(ConsoleTest, WritingTheLastColumnWrapsAndTheLastRowScrollsOnlyTheWindow) {
  // The window ends at row 23, so row 24 lies outside it and must survive scrolling and clearing.
  platform::Window(1, 1, 80, 23);
  platform::SetCell(1, 24, 'S', 0x70);
  platform::GotoXY(80, 22);
  // Writing column 80 moves the cursor to column 1 of the next row, and on row 22 no scroll is
  // needed.
  platform::WriteChar('x');
  EXPECT_EQ(platform::WhereX(), 1);
  EXPECT_EQ(platform::WhereY(), 23);
  EXPECT_EQ(platform::Console.ScrollCount, 0u);
  platform::GotoXY(80, 23);
  // On the window's last row, the same wrap scrolls the window up one row, so 'y' moves from row
  // 23 to 22 and 'x' from 22 to 21.
  platform::WriteChar('y');
  EXPECT_EQ(platform::Console.ScrollCount, 1u);
  EXPECT_EQ(platform::CellChar(80, 22), 'y');
  EXPECT_EQ(platform::CellChar(80, 21), 'x');
  EXPECT_EQ(platform::CellChar(1, 24), 'S');  // below the window: untouched
}

TEST_F(ConsoleTest, GotoOutsideTheWindowIsIgnoredAndClearUsesTheAttribute) {
  platform::Window(1, 1, 80, 23);
  platform::GotoXY(5, 10);
  platform::GotoXY(1, 24);
  EXPECT_EQ(platform::WhereX(), 5);
  EXPECT_EQ(platform::WhereY(), 10);
  platform::SetTextAttr(0x1E);
  platform::ClrEol();
  // ClrEol fills from the cursor's column 5 to 80 with the current attribute, while column 4 keeps
  // the default 7.
  EXPECT_EQ(platform::CellAttr(4, 10), 7);
  EXPECT_EQ(platform::CellAttr(5, 10), 0x1E);
  EXPECT_EQ(platform::CellAttr(80, 10), 0x1E);
  platform::ClrScr();
  EXPECT_EQ(platform::CellAttr(1, 1), 0x1E);
  EXPECT_EQ(platform::CellAttr(1, 24), 7);
  EXPECT_EQ(ScreenRow(23), std::string(80, ' '));
}

}  // namespace
