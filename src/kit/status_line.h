// kit/status_line.h: the sysop's two-row status line and screen save/restore.
//
// The status line lives on rows 24-25 of the local screen only (the door's
// window is rows 1-23); the caller never sees it. The rectangle routines copy
// cells of the local screen, character and attribute together.
#pragma once

#include <cstdint>
#include <span>

namespace kit {

struct StatusLineStateRecord {
  // false: the caller's data; true: the sysop key help (toggled by Home).
  bool StatusHelpMode = false;
  // The cursor shape read once, the first time the cursor is hidden or
  // shown; -1 until then.
  int16_t SavedCursorShape = -1;
  // Segment of the text screen memory as DOS knew it (0xB000 on a monochrome
  // display). Kept as a value: the local screen is the platform's cell buffer.
  uint16_t VideoSegment = 0xB800;
};
extern StatusLineStateRecord StatusLine;

// Draws the status line; with redraw the two rows are cleared first, without
// it the fields are written over what is there.
void UpdateStatusLine(bool redraw);
void HideCursor();
void ShowCursor();
// Copies columns x1-x2 of rows y1-y2 (absolute, inclusive) to the buffer, row
// after row, two bytes a cell; restore copies them back. The cursor does not
// move. A rectangle outside the screen, or more than the buffer holds, is not
// copied.
void SaveScreenRect(int x1, int y1, int x2, int y2, std::span<uint8_t> buffer);
void RestoreScreenRect(int x1, int y1, int x2, int y2, std::span<const uint8_t> buffer);

}  // namespace kit
