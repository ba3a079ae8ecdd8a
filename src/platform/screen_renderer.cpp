// platform/screen_renderer.cpp: the cell buffer to terminal output, by
// difference.
#include "platform/screen_renderer.h"

#include <algorithm>
#include <string>

#include "platform/cp437.h"

namespace platform {

namespace {

void MoveTo(const TerminalProfile& term, ScreenRendererRecord& r, std::string& out, int row, int column) {
  term.MoveCursor(out, row, column);
  r.CursorRow = row;
  r.CursorColumn = column;
}

}  // namespace

// The notice's colours: those of the status line.
constexpr uint8_t kNoticeAttr = 0x70;

void InvalidateScreen(ScreenRendererRecord& r) {
  r.ShownValid = false;
  r.SizeNoticeShown = false;
  r.CursorRow = r.CursorColumn = -1;
  r.ShownAttr = -1;
  r.ShownCursorVisible = -1;
}

std::string SmallTerminalNotice(int rows, int columns) {
  if (rows >= kScreenRows && columns >= kScreenColumns) return {};
  return "This terminal is " + std::to_string(columns) + "x" + std::to_string(rows) + ", the door's screen needs " +
         std::to_string(kScreenColumns) + "x" + std::to_string(kScreenRows);
}

void RenderFrame(const ConsoleStateRecord& console, const TerminalProfile& term, ScreenRendererRecord& r,
                 std::string& out) {
  const std::string notice = SmallTerminalNotice(term.Rows, term.Columns);
  // Below a small terminal's picture, its last row is the notice's.
  const int rows = std::min(notice.empty() ? term.Rows : term.Rows - 1, kScreenRows);
  const int columns = std::min(term.Columns, kScreenColumns);
  if (!notice.empty() && !r.SizeNoticeShown) {
    r.SizeNoticeShown = true;
    MoveTo(term, r, out, term.Rows - 1, 0);
    term.SetAttribute(out, kNoticeAttr);
    r.ShownAttr = kNoticeAttr;
    // Cut before the last column, so that the terminal never scrolls.
    out += notice.substr(0, static_cast<size_t>(std::max(term.Columns - 1, 0)));
    r.CursorRow = r.CursorColumn = -1;
  }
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
    if (row < rows && column < term.Columns && (r.CursorRow != row || r.CursorColumn != column))
      MoveTo(term, r, out, row, column);
  }
  if (visible != r.ShownCursorVisible) {
    term.ShowCursor(out, visible != 0);
    r.ShownCursorVisible = visible;
  }
}

}  // namespace platform
