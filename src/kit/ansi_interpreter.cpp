// kit/ansi_interpreter.cpp: the local ANSI interpreter's state machine.
#include "kit/ansi_interpreter.h"

#include "kit/ansi_codes.h"
#include "platform/console.h"
#include "platform/text_colours.h"

namespace kit {

// Shared by every call to LocalAnsiChar; its buffer carries a sequence across calls.
AnsiInterpreterStateRecord AnsiInterpreter;

namespace {

constexpr uint8_t kEsc = 27;
// Caps the collected parameters; later digits are dropped but the sequence still ends on its final
// character.
constexpr size_t kMaxEscape = 255;

int WindowWidth() { return platform::Console.WindowRight - platform::Console.WindowLeft + 1; }
int WindowHeight() { return platform::Console.WindowBottom - platform::Console.WindowTop + 1; }

// Writes c to the console: CR, LF and BEL act, everything else is drawn as
// its glyph (a BS too, which the console itself would take as a move).
void ConsoleChar(uint8_t c) {
  // A backspace is drawn as a glyph: a blank moves the cursor as a glyph would, then the glyph is
  // put into the cell the blank went to.
  if (c != 8) {
    platform::WriteChar(c);
    return;
  }
  const int x = platform::Console.CursorX;
  const int y = platform::Console.CursorY;
  const uint32_t scrolls = platform::Console.ScrollCount;
  platform::WriteChar(' ');
  // A glyph in the window's last cell scrolls the window: it moved up a row.
  platform::SetCell(x, platform::Console.ScrollCount != scrolls ? y - 1 : y, c, platform::GetTextAttr());
}

void NormalChar(uint8_t c) {
  switch (c) {
    case kEsc:
      AnsiInterpreter.EscapeBuffer.assign(1, static_cast<char>(kEsc));
      return;
    case 0:
      return;
    case 8:
    case 127:
      // Backspace and rub-out erase the previous cell, never past column 1.
      if (platform::WhereX() > 1) platform::WriteText("\b \b");
      return;
    case 9:
      // To the next column that leaves 1 divided by 8; at least one blank.
      do {
        platform::WriteChar(' ');
      } while (platform::WhereX() % 8 != 1);
      return;
    case 12:
      platform::ClrScr();
      return;
    default:
      ConsoleChar(c);
  }
}

void MoveCursor(int x, int y) { platform::GotoXY(x, y); }

// 0 resets to light gray on black, 1 and 5 set the bright and blink bits, 30-37 and 40-47 replace
// the colour bits while keeping bright and blink; any other number leaves the attribute as it was.
void ApplyColour(int16_t n) {
  uint8_t attr = platform::GetTextAttr();
  if (n == 0) {
    attr = Attribute(kLightGray, kBlack);
  } else if (n == 1) {
    attr = static_cast<uint8_t>(attr | 0x08);
  } else if (n == 5) {
    attr = static_cast<uint8_t>(attr | 0x80);
  } else if (n >= 30 && n <= 37) {
    attr = static_cast<uint8_t>((attr & 0xF8) | platform::AnsiToPcColour(n - 30));
  } else if (n >= 40 && n <= 47) {
    attr = static_cast<uint8_t>((attr & 0x8F) | (platform::AnsiToPcColour(n - 40) << 4));
  }
  platform::SetTextAttr(attr);
}

// ESC [ followed directly by c.
void BareSequence(uint8_t c) {
  // Without parameters each move is a single step, taken only when it stays inside the window.
  const int x = platform::WhereX();
  const int y = platform::WhereY();
  switch (c) {
    case 's':
      AnsiInterpreter.SavedCursorRow = static_cast<int16_t>(y);
      AnsiInterpreter.SavedCursorColumn = static_cast<int16_t>(x);
      break;
    case 'u':
      MoveCursor(AnsiInterpreter.SavedCursorColumn, AnsiInterpreter.SavedCursorRow);
      break;
    case 'K':
      platform::ClrEol();
      break;
    case 'H':
    case 'f':
      MoveCursor(1, 1);
      break;
    case 'A':
      if (y > 1) MoveCursor(x, y - 1);
      break;
    case 'B':
      if (y < WindowHeight()) MoveCursor(x, y + 1);
      break;
    case 'C':
      if (x < WindowWidth()) MoveCursor(x + 1, y);
      break;
    case 'D':
      if (x > 1) MoveCursor(x - 1, y);
      break;
    case 'm':
      platform::SetTextAttr(Attribute(kLightGray, kBlack));
      break;
    default:
      break;  // ";" and anything else: the sequence is dropped
  }
}

// The parameters followed by the final character c, ESC [ already removed.
void ParameterSequence(std::string params, uint8_t c) {
  const int x = platform::WhereX();
  const int y = platform::WhereY();
  switch (c) {
    case 'H':
    case 'f': {
      // "5;10H" goes to row 5, column 10, and "5H" to row 5, column 1; "5;H" moves nothing.
      const int16_t row = TakeNumber(params);
      if (!params.empty() && params.front() == ';') {
        params.erase(0, 1);
        if (!params.empty() && IsDigitChar(static_cast<uint8_t>(params.front()))) {
          const int16_t column = TakeNumber(params);
          MoveCursor(column, row);
        }
      } else {
        MoveCursor(1, row);
      }
      break;
    }
    case 'A': {
      // Relative moves are clamped to the window's edges instead of being dropped.
      int target = y - TakeNumber(params);
      if (target < 1) target = 1;
      MoveCursor(x, target);
      break;
    }
    case 'B': {
      int target = y + TakeNumber(params);
      if (target > WindowHeight()) target = WindowHeight();
      MoveCursor(x, target);
      break;
    }
    case 'C': {
      int target = x + TakeNumber(params);
      if (target > WindowWidth()) target = WindowWidth();
      MoveCursor(target, y);
      break;
    }
    case 'D': {
      int target = x - TakeNumber(params);
      if (target < 1) target = 1;
      MoveCursor(target, y);
      break;
    }
    case 'J':
      // Only parameter 2 clears the screen; any other J is ignored.
      if (TakeNumber(params) == 2) platform::ClrScr();
      break;
    case 'm':
      // Each ';'-separated number is applied in order, so "1;33;40" sets bright, then foreground,
      // then background; an empty parameter counts as 0, a reset.
      for (;;) {
        ApplyColour(TakeNumber(params));
        if (params.empty() || params.front() != ';') break;
        params.erase(0, 1);
      }
      break;
    default:
      break;
  }
}

}  // namespace

bool IsDigitChar(uint8_t c) { return c >= '0' && c <= '9'; }

int16_t TakeNumber(std::string& text) {
  uint16_t value = 0;
  size_t i = 0;
  while (i < text.size() && IsDigitChar(static_cast<uint8_t>(text[i]))) {
    // The value wraps in 16 bits, so a very long digit string yields no error.
    value = static_cast<uint16_t>(value * 10 + static_cast<uint16_t>(text[i] - '0'));
    ++i;
  }
  text.erase(0, i);
  return static_cast<int16_t>(value);
}

void LocalAnsiChar(uint8_t c) {
  std::string& buffer = AnsiInterpreter.EscapeBuffer;
  // The buffer's length is the state the next character is read in.
  switch (buffer.size()) {
    case 0:
      NormalChar(c);
      return;
    case 1:
      if (c == '[') {
        buffer.push_back('[');
      } else if (c == kEsc) {
        // The first ESC is drawn as a glyph and the buffer is left at length 1, so the new ESC can
        // start a sequence.
        ConsoleChar(kEsc);  // the new ESC may start a sequence
      } else {
        ConsoleChar(kEsc);
        ConsoleChar(c);
        buffer.clear();
      }
      return;
    case 2:
      // After ESC [ a digit begins parameters; any other character ends the sequence as a command
      // without parameters.
      if (IsDigitChar(c)) {
        buffer.push_back(static_cast<char>(c));
      } else {
        buffer.clear();
        BareSequence(c);
      }
      return;
    default:
      if (IsDigitChar(c) || c == ';') {
        if (buffer.size() < kMaxEscape) buffer.push_back(static_cast<char>(c));
        return;
      }
      // What follows ESC [ is the parameter text; the buffer is cleared first, so the interpreter
      // is back to normal before the sequence acts.
      std::string params = buffer.substr(2);
      buffer.clear();
      ParameterSequence(std::move(params), c);
      return;
  }
}

}  // namespace kit
