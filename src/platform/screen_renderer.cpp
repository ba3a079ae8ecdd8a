// platform/screen_renderer.cpp: the cell buffer to terminal output, by
// difference.
#include "platform/screen_renderer.h"

#include <algorithm>

#include "platform/cp437.h"

namespace platform {

namespace {

void MoveTo(const TerminalProfile& term, ScreenRendererRecord& r, std::string& out, int row, int column) {
  term.MoveCursor(out, row, column);
  r.CursorRow = row;
  r.CursorColumn = column;
}

}  // namespace

void InvalidateScreen(ScreenRendererRecord& r) {
  r.ShownValid = false;
  r.CursorRow = r.CursorColumn = -1;
  r.ShownAttr = -1;
  r.ShownCursorVisible = -1;
}

void RenderFrame(const ConsoleStateRecord& console, const TerminalProfile& term, ScreenRendererRecord& r,
                 std::string& out) {
  const int rows = std::min(term.Rows, kScreenRows);
  const int columns = std::min(term.Columns, kScreenColumns);
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < columns; ++x) {
      const size_t at = static_cast<size_t>(y * kScreenColumns * 2 + x * 2);
      const uint8_t ch = console.Cells[at];
      const uint8_t attr = console.Cells[at + 1];
      if (r.ShownValid && r.Shown[at] == ch && r.Shown[at + 1] == attr) continue;
      r.Shown[at] = ch;
      r.Shown[at + 1] = attr;
      // On a terminal without the newline glitch, writing the bottom-right
      // cell scrolls the whole screen: that one cell is left out.
      if (y == term.Rows - 1 && x == term.Columns - 1 && term.AutoMargin && !term.EatNewline) continue;
      if (r.CursorRow != y || r.CursorColumn != x) MoveTo(term, r, out, y, x);
      if (r.ShownAttr != attr) {
        term.SetAttribute(out, attr);
        r.ShownAttr = attr;
      }
      AppendCp437AsUtf8(out, ch);
      // After the terminal's last column the cursor's place is uncertain
      // (a pending wrap), so the next cell moves there explicitly.
      if (x == term.Columns - 1) {
        r.CursorRow = r.CursorColumn = -1;
      } else {
        ++r.CursorColumn;
      }
    }
  }
  r.ShownValid = true;

  if (console.BellCount != r.BellsRung) {
    r.BellsRung = console.BellCount;
    term.RingBell(out);
  }

  const int visible = console.CursorVisible ? 1 : 0;
  if (visible) {
    const int row = console.CursorY - 1, column = console.CursorX - 1;
    if (row < term.Rows && column < term.Columns && (r.CursorRow != row || r.CursorColumn != column))
      MoveTo(term, r, out, row, column);
  }
  if (visible != r.ShownCursorVisible) {
    term.ShowCursor(out, visible != 0);
    r.ShownCursorVisible = visible;
  }
}

}  // namespace platform
