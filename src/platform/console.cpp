// platform/console.cpp: the portable part of the local screen: the cell
// buffer with its window, cursor, attribute, wrapping and scrolling.
#include "platform/console.h"

#include <algorithm>

namespace platform {

// One global screen state that every function here reads and writes; ConsoleReset restores it.
ConsoleStateRecord Console;

namespace {

// Cells holds two bytes per cell, the character and then the attribute, row by row, with 1-based
// screen coordinates. For example, (1,2) is at offset kScreenColumns*2. Callers must pass
// coordinates on the screen.
size_t CellOffset(int x, int y) {
  return static_cast<size_t>((y - 1) * kScreenColumns * 2 + (x - 1) * 2);
}

// Writes blanks with the given attribute from x1 to x2 inclusive on row y.
void BlankRow(int y, int x1, int x2, uint8_t attr) {
  for (int x = x1; x <= x2; ++x) {
    Console.Cells[CellOffset(x, y)] = ' ';
    Console.Cells[CellOffset(x, y) + 1] = attr;
  }
}

// Moves the window's rows up by one and blanks its last row.
void ScrollWindowUp() {
  auto& c = Console;
  // The byte width of one window row: its columns times two.
  const size_t width = static_cast<size_t>(c.WindowRight - c.WindowLeft + 1) * 2;
  // Rows are copied top-down, so each source row is read before it is overwritten.
  for (int y = c.WindowTop; y < c.WindowBottom; ++y) {
    std::copy_n(c.Cells.begin() + static_cast<long>(CellOffset(c.WindowLeft, y + 1)), width,
                c.Cells.begin() + static_cast<long>(CellOffset(c.WindowLeft, y)));
  }
  BlankRow(c.WindowBottom, c.WindowLeft, c.WindowRight, c.TextAttr);
  ++c.ScrollCount;
}

// Moves the cursor down within the window. On the window's last row it scrolls instead, and
// CursorY stays where it is.
void LineFeed() {
  if (Console.CursorY < Console.WindowBottom) {
    ++Console.CursorY;
  } else {
    ScrollWindowUp();
  }
}

}  // namespace

// Value-initialises the record, then blanks every screen cell with attribute 7. The window and
// cursor defaults come from ConsoleStateRecord's initialisers.
void ConsoleReset() {
  Console = {};
  for (int y = 1; y <= kScreenRows; ++y) BlankRow(y, 1, kScreenColumns, 7);
}

void Window(int x1, int y1, int x2, int y2) {
  // A rectangle that is off the screen or inverted is ignored, leaving window and cursor as they
  // were. A valid one moves the cursor to its top-left corner.
  if (x1 < 1 || y1 < 1 || x2 > kScreenColumns || y2 > kScreenRows || x1 > x2 || y1 > y2) return;
  Console.WindowLeft = x1;
  Console.WindowTop = y1;
  Console.WindowRight = x2;
  Console.WindowBottom = y2;
  Console.CursorX = x1;
  Console.CursorY = y1;
}

void GotoXY(int x, int y) {
  // x and y are 1-based and relative to the window; a position outside the window is ignored.
  const int ax = Console.WindowLeft + x - 1;
  const int ay = Console.WindowTop + y - 1;
  if (x < 1 || y < 1 || ax > Console.WindowRight || ay > Console.WindowBottom) return;
  Console.CursorX = ax;
  Console.CursorY = ay;
}

// Reports the cursor relative to the window, the inverse of GotoXY.
int WhereX() { return Console.CursorX - Console.WindowLeft + 1; }
int WhereY() { return Console.CursorY - Console.WindowTop + 1; }
void SetTextAttr(uint8_t attr) { Console.TextAttr = attr; }
uint8_t GetTextAttr() { return Console.TextAttr; }

void ClrScr() {
  for (int y = Console.WindowTop; y <= Console.WindowBottom; ++y) {
    BlankRow(y, Console.WindowLeft, Console.WindowRight, Console.TextAttr);
  }
  Console.CursorX = Console.WindowLeft;
  Console.CursorY = Console.WindowTop;
}

// Blanks from the cursor to the window's right edge; the cursor does not move.
void ClrEol() { BlankRow(Console.CursorY, Console.CursorX, Console.WindowRight, Console.TextAttr); }

void Bell() { ++Console.BellCount; }

// In plain mode every byte, control bytes included, also goes to the backend before the cell
// buffer is updated.
void WriteChar(uint8_t c) {
  if (Console.PlainMode) BackendPlainChar(c);
  switch (c) {
    // CR, LF, BEL and BS move the cursor or ring the bell but never write a cell. A backspace
    // stops at the window's left edge.
    case '\r':
      Console.CursorX = Console.WindowLeft;
      return;
    case '\n':
      LineFeed();
      return;
    case 7:
      Bell();
      return;
    case 8:
      if (Console.CursorX > Console.WindowLeft) --Console.CursorX;
      return;
    default:
      break;
  }
  Console.Cells[CellOffset(Console.CursorX, Console.CursorY)] = c;
  Console.Cells[CellOffset(Console.CursorX, Console.CursorY) + 1] = Console.TextAttr;
  // The cursor wraps as soon as the last column is written, as on DOS: a
  // character in the window's last column of its last row scrolls it.
  if (Console.CursorX < Console.WindowRight) {
    ++Console.CursorX;
  } else {
    Console.CursorX = Console.WindowLeft;
    LineFeed();
  }
}

void WriteText(std::string_view text) {
  for (char ch : text) WriteChar(static_cast<uint8_t>(ch));
}

uint8_t CellChar(int x, int y) { return Console.Cells[CellOffset(x, y)]; }
uint8_t CellAttr(int x, int y) { return Console.Cells[CellOffset(x, y) + 1]; }

// Writes by screen coordinates, ignoring the window, the cursor and TextAttr.
void SetCell(int x, int y, uint8_t ch, uint8_t attr) {
  Console.Cells[CellOffset(x, y)] = ch;
  Console.Cells[CellOffset(x, y) + 1] = attr;
}

void SetCursorVisible(bool visible) { Console.CursorVisible = visible; }

}  // namespace platform
