// platform/screen_renderer.h: what the sysop's terminal must be sent to show
// the console's cell buffer.
//
// The renderer remembers what the terminal shows and, once per frame, sends
// only the cells that changed, moving the cursor only where a changed cell is
// not next to the last one drawn, changing the attribute only when it
// differs, and finally placing (or hiding) the cursor and ringing the bell for
// BELs written since the last frame. The terminal's own strings come from the
// back end, so this part is portable and tested on its own.
//
// A terminal smaller than 80x25 shows what fits, and its last row says once
// per picture that the terminal is too small (the picture keeps the rows
// above it).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/console.h"

namespace platform {

struct TerminalProfile {
  int Rows = kScreenRows, Columns = kScreenColumns;
  bool AutoMargin = true;  // writing the last column wraps
  bool EatNewline = true;  // ... only once the next character comes
  // Append the terminal's strings; rows and columns count from 0.
  void (*MoveCursor)(std::string& out, int row, int column) = nullptr;
  void (*SetAttribute)(std::string& out, uint8_t attr) = nullptr;
  void (*ShowCursor)(std::string& out, bool visible) = nullptr;
  void (*RingBell)(std::string& out) = nullptr;
};

struct ScreenRendererRecord {
  std::array<uint8_t, kScreenBytes> Shown{};  // the cells as the terminal shows them
  bool ShownValid = false;
  int CursorRow = -1, CursorColumn = -1;      // the terminal's cursor; -1 unknown
  int ShownAttr = -1;                         // the terminal's attribute; -1 unknown
  int ShownCursorVisible = -1;                // -1 unknown
  uint32_t BellsRung = 0;                     // the console's BellCount last rung
  bool SizeNoticeShown = false;               // a small terminal's last row says so
};

// The line a terminal of rows x columns smaller than 80x25 shows on its last
// row; empty for one large enough.
std::string SmallTerminalNotice(int rows, int columns);

// Forgets what the terminal shows (it was cleared, resized or lent to a
// shell): the next frame draws every cell. The bells are kept.
void InvalidateScreen(ScreenRendererRecord& r);

// Appends to out what brings the terminal from r's picture to the console's,
// and records the new picture in r.
void RenderFrame(const ConsoleStateRecord& console, const TerminalProfile& term, ScreenRendererRecord& r,
                 std::string& out);

}  // namespace platform
