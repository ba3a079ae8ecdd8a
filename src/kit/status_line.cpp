// kit/status_line.cpp: the status line, cursor hiding and screen rectangles.
#include "kit/status_line.h"

#include <string>

#include "kit/door_info.h"
#include "kit/door_input.h"
#include "kit/sysop_keys.h"
#include "kit/terminal_output.h"
#include "platform/console.h"

namespace kit {

StatusLineStateRecord StatusLine;

namespace {

// The BIOS's cursor shapes: the usual underline, and bit 5 of the start line
// that switches the cursor off.
constexpr int16_t kUnderlineShape = 0x0607;
constexpr int16_t kHiddenShape = 0x2000;

// Writes text at (column, row) of the screen in the status line's colour.
// A field is cut at column 80: written through the console, a field reaching
// the last cell of row 25 would scroll both status rows (a four-digit
// minute count does).
void WriteAt(int column, int row, const std::string& text) {
  for (char ch : text) {
    if (column > platform::kScreenColumns) break;
    if (column >= 1) platform::SetCell(column, row, static_cast<uint8_t>(ch), platform::GetTextAttr());
    ++column;
  }
}

// Writes a field that ends in a number: one that would pass column 80 starts
// as far left as it must to end there, so the number shows whole.
void WriteWhole(int column, int row, const std::string& text) {
  const int width = static_cast<int>(text.size());
  if (column + width - 1 > platform::kScreenColumns) column = platform::kScreenColumns - width + 1;
  WriteAt(column, row, text);
}

// n right-aligned in 3 characters; a wider number is not cut.
std::string Width3(int n) {
  std::string s = std::to_string(n);
  if (s.size() < 3) s.insert(0, 3 - s.size(), ' ');
  return s;
}

void ReadCursorShapeOnce() {
  if (StatusLine.SavedCursorShape == -1)
    StatusLine.SavedCursorShape = platform::Console.CursorVisible ? kUnderlineShape : kHiddenShape;
}

bool RectFits(int x1, int y1, int x2, int y2, size_t bufferSize) {
  if (x1 < 1 || y1 < 1 || x2 > platform::kScreenColumns || y2 > platform::kScreenRows || x1 > x2 || y1 > y2)
    return false;
  return static_cast<size_t>((x2 - x1 + 1) * (y2 - y1 + 1) * 2) <= bufferSize;
}

}  // namespace

void UpdateStatusLine(bool redraw) {
  HideCursor();
  const int x = platform::WhereX();
  const int y = platform::WhereY();
  const uint8_t attr = platform::GetTextAttr();

  platform::Window(1, 24, 80, 25);
  platform::SetTextAttr(Attribute(kBlack, kLightGray));
  if (redraw) platform::ClrScr();

  if (StatusLine.StatusHelpMode) {
    WriteAt(2, 24, "[F6] Take 5 Minutes");
    // The shell key is named only where Alt+D opens a shell; otherwise its
    // place stays blank and every other key keeps its column.
    if (ShellEnabled()) WriteAt(30, 24, "[ALT]+[D] Drop To DOS");
    WriteAt(65, 24, "[F9] Quit Door");
    WriteAt(2, 25, "[F7] Give 5 Minutes");
    WriteAt(30, 25, "[F10] Chat Mode");
  } else {
    const int used = MinutesUsed();
    WriteAt(2, 24, DoorInfo.UserName + " ");
    WriteAt(40 - static_cast<int>(DoorInfo.DoorTitle.size() / 2), 24, DoorInfo.DoorTitle);
    WriteWhole(66, 24, "Time On  : " + Width3(used));
    WriteAt(2, 25, "Security Level: " + std::to_string(DoorInfo.SecurityLevel));
    WriteAt(33, 25, "[HOME] For Help");
    const std::string line =
        DoorInfo.BaudRate != 0 ? "(" + std::to_string(DoorInfo.BaudRate) + ")" : std::string("(LOCAL)");
    WriteAt(55 - static_cast<int>(line.size() / 2), 25, line);
    WriteWhole(66, 25, "Time Left :" + Width3(DoorInfo.MinutesAllowed - used));
  }

  platform::Window(1, 1, 80, 23);
  platform::GotoXY(x, y);
  platform::SetTextAttr(attr);
  ShowCursor();
}

void HideCursor() {
  ReadCursorShapeOnce();
  platform::SetCursorVisible(false);
}

void ShowCursor() {
  ReadCursorShapeOnce();
  platform::SetCursorVisible((StatusLine.SavedCursorShape & kHiddenShape) == 0);
}

void SaveScreenRect(int x1, int y1, int x2, int y2, std::span<uint8_t> buffer) {
  if (!RectFits(x1, y1, x2, y2, buffer.size())) return;
  size_t i = 0;
  for (int row = y1; row <= y2; ++row) {
    for (int column = x1; column <= x2; ++column) {
      buffer[i++] = platform::CellChar(column, row);
      buffer[i++] = platform::CellAttr(column, row);
    }
  }
}

void RestoreScreenRect(int x1, int y1, int x2, int y2, std::span<const uint8_t> buffer) {
  if (!RectFits(x1, y1, x2, y2, buffer.size())) return;
  size_t i = 0;
  for (int row = y1; row <= y2; ++row) {
    for (int column = x1; column <= x2; ++column) {
      platform::SetCell(column, row, buffer[i], buffer[i + 1]);
      i += 2;
    }
  }
}

}  // namespace kit
