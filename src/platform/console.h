// platform/console.h: the local 80x25 text screen as a cell buffer.
//
// The buffer (character + attribute per cell, DOS layout, 4000 bytes) is the
// truth of the sysop's screen. This module is portable: it keeps the window,
// the cursor and the text attribute and applies writes, wraps and scrolls the
// way the DOS text console did. The back end (posix renderer or fake) only
// shows it: see the "back end" section at the end.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace platform {

constexpr int kScreenColumns = 80;
constexpr int kScreenRows = 25;
constexpr int kScreenBytes = kScreenColumns * kScreenRows * 2;

struct ConsoleStateRecord {
  // Cell (x, y), 1-based, is Cells[(y-1)*160 + (x-1)*2] (character) and the
  // byte after it (attribute), as in the PC's text screen memory.
  std::array<uint8_t, kScreenBytes> Cells{};
  // Window, absolute screen coordinates, inclusive.
  int WindowLeft = 1, WindowTop = 1, WindowRight = kScreenColumns, WindowBottom = kScreenRows;
  // Cursor, absolute screen coordinates.
  int CursorX = 1, CursorY = 1;
  uint8_t TextAttr = 7;
  bool CursorVisible = true;
  // Plain mode: before the door has prepared its screen, everything written is
  // also passed to the back end as plain text lines (start-up messages).
  bool PlainMode = true;
  // Counters that tests and the renderer read.
  uint32_t BellCount = 0;
  uint32_t ScrollCount = 0;
};
extern ConsoleStateRecord Console;

// Resets the buffer to blanks in attribute 7, full window, cursor home, plain mode.
void ConsoleReset();

// Turbo-Pascal-style window operations. Coordinates given to GotoXY and
// returned by WhereX/WhereY are relative to the window.
void Window(int x1, int y1, int x2, int y2);  // ignored when invalid; cursor to window (1,1)
void GotoXY(int x, int y);                   // ignored when outside the window
int WhereX();
int WhereY();
void SetTextAttr(uint8_t attr);
uint8_t GetTextAttr();
void ClrScr();  // the window in the current attribute, cursor to (1,1)
void ClrEol();  // from the cursor to the window's right edge; the cursor stays
// Writes one character: CR, LF, BS (cursor left, no erase) and BEL act; every
// other byte is drawn as its CP437 glyph. Wraps at the window's right edge and
// scrolls the window at its bottom.
void WriteChar(uint8_t c);
void WriteText(const std::string_view text);
void Bell();

// Cell access in absolute coordinates (1-based), for save/restore and tests.
uint8_t CellChar(int x, int y);
uint8_t CellAttr(int x, int y);
void SetCell(int x, int y, uint8_t ch, uint8_t attr);

void SetCursorVisible(bool visible);

// ---- back end: implemented by platform/posix and platform/fake ----

// Called for every character written while Console.PlainMode is set.
void BackendPlainChar(uint8_t c);
// Switches from plain lines to the full 80x25 picture (the door's screen).
void ConsoleStartScreen();
// Brings the sysop's terminal up to date with the cell buffer. Called by the
// platform before every wait; never per character.
void ConsoleRefresh();
// Gives the terminal back: normal mode, the last screen left visible, cursor
// below it. Safe to call more than once.
void ConsoleShutdown();
// Hands the terminal to a child program (the shell) and takes it back.
void ConsoleSuspend();
void ConsoleResume();
// Says whether the caller is on the door's standard input and output (the
// caller's line decides when it opens; the kit presumes it at start-up). The
// local screen is then headless: the cell buffer still works but nothing is
// drawn, the local keyboard is not read, and plain start-up lines go to
// standard error (the host's log) and to the caller as plain CP437 lines
// ending in CR LF, without bells or colours.
void SetLocalScreenHeadless(bool headless);
// A fatal error's message, written after the door's screen has started:
// with a headless screen nobody would see it, so it goes to the host's log
// and to the caller as a plain line. Otherwise nothing more is done.
void BackendFatalText(std::string_view text);
// A line for the sysop alone, never for the caller (a board setting that is
// wrong): with the local screen drawn it is written below the door's last
// screen when the terminal is given back; with a headless screen it goes to
// the host's log (standard error), unless that is the caller's terminal too;
// otherwise to the plain output at once.
void BackendSysopNote(std::string_view text);
// Says whether the caller's terminal reads UTF-8 (the character set of the
// caller's line): the caller's copy of plain lines then carries each glyph
// in UTF-8 instead of its CP437 byte.
void SetCallerPlainUtf8(bool utf8);

}  // namespace platform
