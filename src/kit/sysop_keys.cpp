// kit/sysop_keys.cpp: sysop function keys, the two chats, the shell and the
// repaint of the caller's screen.
#include "kit/sysop_keys.h"

#include "kit/door_info.h"
#include "kit/door_input.h"
#include "kit/serial_port.h"
#include "kit/status_line.h"
#include "kit/terminal_output.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/process.h"

namespace kit {

// The one state record shared by the shell, both chats and ReadLocalKey; InChat is what stops F10
// from opening a second chat inside a chat.
SysopKeysStateRecord SysopKeys;

namespace {

constexpr uint8_t kBs = 8;
constexpr uint8_t kFf = 12;
constexpr uint8_t kCr = 13;
constexpr uint8_t kEsc = 27;
constexpr char kEraseBack[] = "\b \b";
constexpr char kDoubleBar = '\xCD';  // ═
// The chats wait for either side in steps short enough to feel immediate.
constexpr uint32_t kChatWaitMs = 1000;

// A BaudRate of 0 is a local logon; every serial read and carrier check in this file is gated on
// it.
bool Remote() { return DoorInfo.BaudRate != 0; }

// Goes through DoorWrite, so the single byte reaches the local screen and, for a remote caller,
// the line as well.
void WriteChar(uint8_t c) { DoorWrite(std::string(1, static_cast<char>(c))); }

// Where the local cursor stood and which colours were in use when the shell
// or chat began; put back when it ends.
struct Return {
  // Default member initialisers run at construction, so `const Return at;` in DosShell and
  // SysopChat captures the cursor and colours at entry, before anything is written.
  int X = platform::WhereX();
  int Y = platform::WhereY();
  int16_t Foreground = DoorForeground();
  int16_t Background = DoorBackground();
};

// The end of the shell or chat: both screens show the saved picture again,
// with the cursor and colours where they were.
void PutScreensBack(const Return& at, std::span<const uint8_t> copy) {
  // The colours are set before the clear so the cleared screen uses them, and again after the
  // repaint because RepaintFromSave may have sent other colour codes.
  DoorSetColor(at.Foreground, at.Background);
  DoorClearScreen();
  RepaintFromSave(copy);
  DoorSetColor(at.Foreground, at.Background);
  DoorWrite(" \b");
  DoorGotoXY(static_cast<int16_t>(at.X), static_cast<int16_t>(at.Y));
}

// A caller who hangs up (or a hang-up signal) while a chat waits ends the
// door the way DoorReadKey does: it notices on its first step.
void EndIfCallerGone() {
  if (platform::HangupSignalled() || (Remote() && !ComCarrier())) DoorReadKey();
}

// ---- split-screen chat ----

struct HalfCursor {
  int16_t Column = 1;
  int16_t Row = 1;
};

struct SplitChat {
  // The sysop types in rows 1-10 above the bar on row 11, and the caller in rows 12-21 below it.
  HalfCursor Sysop{1, 1};
  HalfCursor Caller{1, 12};
  // False until the first key, so the very first key from either side always sets the colour and
  // the cursor.
  bool AnyWriter = false;
  ChatHalf Writer = ChatHalf::Sysop;

  HalfCursor& Cursor(ChatHalf half) { return half == ChatHalf::Sysop ? Sysop : Caller; }

  void NewLine(ChatHalf half) {
    HalfCursor& c = Cursor(half);
    ++c.Row;
    c.Column = 1;
    // Moving past row 10 (sysop) or row 21 (caller) scrolls the half. For example, Enter on sysop
    // row 10 gives row 11, so rows 7-10 are redrawn at rows 1-4 and typing resumes on row 5.
    if (half == ChatHalf::Sysop && c.Row >= 11) {
      ChatScrollHalf(half);
      c.Row = 5;
    } else if (half == ChatHalf::Caller && c.Row >= 22) {
      ChatScrollHalf(half);
      c.Row = 16;
    }
    DoorGotoXY(c.Column, c.Row);
  }

  // A character at column 80: the row's last word moves to the next row.
  void WrapAt80(ChatHalf half, uint8_t k) {
    HalfCursor& c = Cursor(half);
    // The half's text exists only on screen, so the row is read back from it; only the character
    // bytes of columns 1-79 are used.
    SaveScreenRect(1, c.Row, 80, c.Row, SysopKeys.ChatLineBuffer);
    std::string line;
    for (int x = 0; x < 79; ++x) line.push_back(static_cast<char>(SysopKeys.ChatLineBuffer[static_cast<size_t>(x) * 2]));
    // Traced example: the row ends "... wor" in columns 76-79 and k is 'l'. The blank and "wor"
    // are erased and the carry "worl" is written on the new row, so the column becomes 5.
    const std::string carry = ChatWrapWord(line, k);
    NewLine(half);
    DoorWrite(carry);
    c.Column = static_cast<int16_t>(carry.size() + 1);
  }

  // One key from one side; false when the sysop ends the chat.
  bool Key(ChatHalf from, uint8_t k) {
    // A form feed from either side is dropped, and so is a 0 from the sysop, which is an extended
    // key that ReadLocalKey has already carried out.
    if (k == kFf) return true;
    if (k == 0 && from == ChatHalf::Sysop) return true;
    // Both halves share the one screen cursor, so when the other side starts typing, the colour
    // switches (white for the sysop, light cyan for the caller) and the cursor jumps to where that
    // half left off.
    if (!AnyWriter || Writer != from) {
      AnyWriter = true;
      Writer = from;
      DoorSetColor(from == ChatHalf::Sysop ? kWhite : kLightCyan, kBlack);
      DoorGotoXY(Cursor(from).Column, Cursor(from).Row);
    }
    // An ESC from the caller does not end the chat; it falls through and is handled like any other
    // key.
    if (k == kEsc && from == ChatHalf::Sysop) return false;
    HalfCursor& c = Cursor(from);
    if (k == kCr || (k == ' ' && c.Column == 79)) {
      NewLine(from);
    } else if (k == kBs) {
      if (c.Column != 1) {
        DoorWrite(kEraseBack);
        --c.Column;
      }
    } else if (c.Column != 80) {
      WriteChar(k);
      ++c.Column;
    } else {
      WrapAt80(from, k);
    }
    return true;
  }
};

void SplitScreenChat() {
  DoorWrite("\f");
  DoorGotoXY(1, 11);
  DoorSetColor(kYellow, kBlack);
  // The 80-character bar on row 11 divides the halves; the 13-character title then covers columns
  // 33-45.
  DoorWrite(std::string(80, kDoubleBar));
  DoorGotoXY(33, 11);
  DoorWrite("[");
  DoorSetColor(kLightGreen, kBlack);
  DoorWrite(" Chat Mode ");
  DoorSetColor(kYellow, kBlack);
  DoorWrite("]");
  DoorGotoXY(1, 1);
  DoorSetColor(kWhite, kBlack);

  SplitChat chat;
  for (;;) {
    ChatHalf from;
    // The local keyboard is checked first, so when both sides have a key waiting, the sysop's key
    // is handled first.
    if (platform::KeyPressed()) {
      from = ChatHalf::Sysop;
    } else if (Remote() && ComCharReady()) {
      from = ChatHalf::Caller;
    } else {
      // Nothing is waiting: check for a hang-up, then sleep up to kChatWaitMs or until input
      // arrives.
      EndIfCallerGone();
      platform::WaitForInput(kChatWaitMs);
      continue;
    }
    // DoorReadKey also acts on the sysop's function keys and then goes on
    // waiting; whatever comes next counts as the side that was first.
    if (!chat.Key(from, DoorReadKey())) return;
  }
}

// ---- line chat ----

void LineChat(int32_t mark) {
  DoorSetColor(kLightMagenta, kBlack);
  DoorWriteLn("");
  DoorWriteLn("Chat mode entered..........");
  DoorWriteLn("");
  for (;;) {
    // Here a lost carrier or a hang-up signal halts the door at once, rather than going through
    // DoorReadKey.
    if (Remote() && !ComCarrier()) platform::Halt(0);
    if (platform::HangupSignalled()) platform::Halt(0);
    const int32_t now = SecondsOfDay();
    // Once a minute the status line fields are refreshed in place; mark starts at the moment
    // SysopChat was entered.
    if (ElapsedSeconds(mark, now) > 60) {
      UpdateStatusLine(false);
      mark = now;
    }
    bool any = false;
    if (platform::KeyPressed()) {
      any = true;
      DoorSetColor(kWhite, kBlack);
      // Function keys are carried out inside ReadLocalKey and come back as 0, which is then
      // skipped; F10 does nothing here because InChat is set.
      const uint8_t k = ReadLocalKey();
      if (k == kEsc) break;
      // Enter from either side leaves a blank line between turns.
      if (k == kCr) {
        DoorWriteLn("");
        DoorWriteLn("");
      } else if (k == ' ' || k == kBs) {
        WriteChar(k);
      } else if (k != 0) {
        ChatPutChar(k);
      }
    }
    if (Remote() && ComCharReady()) {
      any = true;
      DoorSetColor(kLightCyan, kBlack);
      // The caller's byte is read straight from the serial port; unlike the sysop's, a 0 byte goes
      // on to ChatPutChar.
      const uint8_t k = ComReadByte();
      if (k == kCr) {
        DoorWriteLn("");
        DoorWriteLn("");
      } else if (k == ' ' || k == kBs) {
        WriteChar(k);
      } else {
        ChatPutChar(k);
      }
    }
    // Sleeps only when neither side had anything waiting.
    if (!any) platform::WaitForInput(kChatWaitMs);
  }
  DoorSetColor(kLightMagenta, kBlack);
  DoorWriteLn("");
  DoorWriteLn("Chat mode ended..........");
  platform::Delay(1000);
}

}  // namespace

// Both conditions must hold: the environment variable is exactly "1" and the platform reports a
// shell.
bool ShellEnabled() { return platform::GetEnv("ROPEQUEST_SHELL") == "1" && platform::ShellAvailable(); }

uint8_t ReadLocalKey() {
  // An extended key arrives as a 0 followed by its scan code, so a second ReadKey fetches the
  // code.
  const uint8_t key = platform::ReadKey();
  if (key != 0) return key;
  switch (platform::ReadKey()) {
    case platform::kScanAltD:
      if (ShellEnabled()) DosShell();
      break;
    case platform::kScanF6:  // take 5 minutes; no lower bound
      // The status line is redrawn in place so the sysop sees the new allowance at once.
      DoorInfo.MinutesAllowed = static_cast<int16_t>(DoorInfo.MinutesAllowed - 5);
      UpdateStatusLine(false);
      break;
    case platform::kScanF7:  // give 5 minutes; no upper bound
      DoorInfo.MinutesAllowed = static_cast<int16_t>(DoorInfo.MinutesAllowed + 5);
      UpdateStatusLine(false);
      break;
    case platform::kScanF9:  // end the door; the exit handler says goodbye
      platform::Halt(0);
    case platform::kScanF10:
      if (!SysopKeys.InChat) SysopChat();
      break;
    case platform::kScanHome:
      // A full redraw clears both rows first, so nothing of the other mode's text is left behind.
      StatusLine.StatusHelpMode = !StatusLine.StatusHelpMode;
      UpdateStatusLine(true);
      break;
    default:
      break;
  }
  return 0;
}

void RepaintFromSave(std::span<const uint8_t> copy) {
  uint8_t last = 0;
  // Only the door's window, rows 1-23, is repainted; rows 24-25 hold the status line.
  for (int y = 1; y <= 23; ++y) {
    const int lastColumn = y == 23 ? 78 : 80;
    for (int x = 1; x <= lastColumn; ++x) {
      // Character first, attribute second. With 80 columns, row 2 column 1 is at byte 160.
      const size_t at = static_cast<size_t>((y - 1) * platform::kScreenColumns + (x - 1)) * 2;
      const uint8_t attr = copy[at + 1];
      // A colour code goes out only when the attribute differs from the previous cell's, so a run
      // of same-coloured cells costs one code; the starting value 0 means cells of attribute 0 at
      // the start send none.
      if (DoorInfo.AnsiEnabled && attr != last) {
        last = attr;
        DoorWrite(AnsiColorCode(attr));
      }
      WriteChar(copy[at]);
    }
  }
}

void DosShell() {
  const Return at;
  // The whole 25-row screen, status rows included, is saved before the notice is written over it.
  SaveScreenRect(1, 1, 80, 25, SysopKeys.ShellScreenSave);
  DoorSetColor(kYellow, kBlack);
  DoorWriteLn("");
  DoorWriteLn("Your sysop has dropped to DOS.....");

  std::string dir;
  // The directory is remembered because the shell may change it; if it cannot be read, no
  // directory is restored.
  const bool haveDir = platform::GetCurrentDir(dir) == 0;

  // The sysop's own screen, not the caller's.
  platform::SetTextAttr(Attribute(kLightGray, kBlack));
  platform::ClrScr();
  platform::WriteText("Type EXIT to return to the door.....\r\n");

  platform::RunShell();

  if (haveDir) {
    const int error = platform::ChangeDir(dir);
    // A failing ChangeDir is handed to RunError with its error code.
    if (error != 0) platform::RunError(error);
  }
  // The local screen is restored from the copy first, then PutScreensBack repaints rows 1-23 on
  // both sides so the caller sees the same picture.
  RestoreScreenRect(1, 1, 80, 25, SysopKeys.ShellScreenSave);
  platform::GotoXY(at.X, at.Y);
  PutScreensBack(at, SysopKeys.ShellScreenSave);
}

void SysopChat() {
  // Set before either chat starts, so F10 inside it is ignored; it is cleared before the screens
  // are put back.
  SysopKeys.InChat = true;
  const int32_t mark = SecondsOfDay();
  const Return at;
  SaveScreenRect(1, 1, 80, 25, SysopKeys.ChatScreenSave);
  // An AnsiEnabled caller skips the probe; otherwise DetectAnsi queries the caller's terminal.
  if (DoorInfo.AnsiEnabled || DetectAnsi()) {
    SplitScreenChat();
  } else {
    LineChat(mark);
  }
  SysopKeys.InChat = false;
  RestoreScreenRect(1, 1, 80, 25, SysopKeys.ChatScreenSave);
  platform::GotoXY(at.X, at.Y);
  PutScreensBack(at, SysopKeys.ChatScreenSave);
}

void ChatScrollHalf(ChatHalf half) {
  const bool sysop = half == ChatHalf::Sysop;
  // The sysop half (rows 1-10) keeps rows 7-10, and the caller half (rows 12-21) keeps rows 18-21.
  // They are copied out first because clearing the half overwrites them.
  const int first = sysop ? 7 : 18;
  const int16_t top = sysop ? 1 : 12;
  SaveScreenRect(1, first, 80, first + 3, SysopKeys.ChatLineBuffer);
  DoorGotoXY(1, top);
  for (int i = 0; i < 10; ++i) DoorWriteLn(kClearToEndOfLine);
  DoorGotoXY(1, top);
  DoorSetColor(sysop ? kWhite : kLightCyan, kBlack);
  std::string rows;
  // Only the character bytes of the four rows are written, so the kept rows come back in the
  // single colour set just above.
  for (size_t i = 0; i < 4 * 80; ++i) rows.push_back(static_cast<char>(SysopKeys.ChatLineBuffer[i * 2]));
  DoorWrite(rows);
}

std::string ChatWrapWord(const std::string& line, uint8_t k) {
  // A space at column 80 carries nothing: the new row starts empty.
  if (k == ' ') return {};
  const size_t blank = line.rfind(' ');
  // A row without a blank is not erased: a line end is written and only k moves to the new row.
  if (blank == std::string::npos) {
    DoorWriteLn("");
    return std::string(1, static_cast<char>(k));
  }
  // Example: with 79 characters and the last blank at index 75, erase is 4, backing over the blank
  // and the three letters after it.
  const size_t erase = line.size() - blank;  // the blank and the word after it
  for (size_t i = 0; i < erase; ++i) DoorWrite(kEraseBack);
  return line.substr(blank + 1) + static_cast<char>(k);
}

void ChatPutChar(uint8_t k) {
  // The column-80 test reads the local cursor, which both sides' output moves.
  if (platform::WhereX() != 80) {
    WriteChar(k);
    return;
  }
  const int row = platform::Console.CursorY;
  SaveScreenRect(1, row, 79, row, SysopKeys.ChatLineBuffer);
  int blank = 0;
  // Searches columns 79 down to 2 for the last blank. A blank only in column 1 counts as none, so
  // k is simply written.
  for (int x = 79; x >= 2; --x) {
    if (SysopKeys.ChatLineBuffer[static_cast<size_t>(x - 1) * 2] == ' ') {
      blank = x;
      break;
    }
  }
  if (blank == 0) {
    WriteChar(k);
    return;
  }
  // Example: a blank at column 75 gives c = 76. Four erase-backs bring the cursor from 80 to 76,
  // and columns 76-79 are rewritten on the new line, followed by k.
  const int c = blank + 1;
  for (int i = 0; i < 80 - c; ++i) DoorWrite(kEraseBack);
  DoorWriteLn(" ");
  for (int x = c; x <= 79; ++x) WriteChar(SysopKeys.ChatLineBuffer[static_cast<size_t>(x - 1) * 2]);
  WriteChar(k);
}

bool DetectAnsi() {
  // A local logon has no remote terminal to ask, so it counts as ANSI.
  if (DoorInfo.BaudRate == 0) return true;
  while (ComCarrier() && ComCharReady()) ComReadByte();
  // Sends the cursor-position request. The four backspace-blank-backspace triples erase its four
  // characters on a terminal that prints them instead of answering.
  DoorWrite("\x1b[6n\b \b\b \b\b \b\b \b");
  // Lines below 2400 baud get twice the wait for the first byte of the reply.
  const int16_t first = WaitForByte(DoorInfo.BaudRate < 2400 ? 6 : 3);
  if (first != kEsc) return false;
  // The rest of the reply is read and dropped until a one-step wait sees nothing, so it never
  // reaches the game as keystrokes.
  while (ComCarrier()) {
    if (WaitForByte(1) == -1) break;
  }
  return true;
}

}  // namespace kit
