// support/output.cpp: the game's output routines and the pause prompt.
#include "support/output.h"

#include "kit/door_info.h"
#include "kit/door_input.h"
#include "kit/terminal_output.h"
#include "platform/console.h"

namespace support {

namespace {

// text repeated n times, cut at 255 characters.
std::string Repeat(std::string_view text, int16_t n) {
  // The loop stops as soon as the text reaches 255 characters, so a large n costs no more than
  // needed; the last copy may overshoot. For example, "ab" with n = 200 stops after 128 copies
  // (256 characters), and the resize cuts it to 255.
  std::string result;
  for (int16_t i = 0; i < n && result.size() < kit::kMaxText; ++i) result += text;
  if (result.size() > kit::kMaxText) result.resize(kit::kMaxText);
  return result;
}

}  // namespace

void Print(std::string_view text) { kit::DoorWrite(text); }
void PrintLn(std::string_view text) { kit::DoorWriteLn(text); }
void NewLine() { kit::DoorWriteLn(""); }

// An n of 0 or below prints nothing.
void NewLines(int16_t n) {
  for (int16_t i = 0; i < n; ++i) NewLine();
}

void PrintRepeat(std::string_view text, int16_t n) { Print(Repeat(text, n)); }
void PrintLnRepeat(std::string_view text, int16_t n) { PrintLn(Repeat(text, n)); }

// White is set before the clear, so the output that follows starts in white.
void ClearScreen() {
  kit::ColWhite();
  kit::DoorClearScreen();
}

void Pause() {
  // The cursor position is taken before the prompt is drawn, so that the cursor can return to
  // where the prompt starts.
  const int16_t x = static_cast<int16_t>(platform::WhereX());
  const int16_t y = static_cast<int16_t>(platform::WhereY());
  if (kit::DoorInfo.AnsiEnabled) {
    kit::DoorSetColor(kit::kRed, kit::kBlack);
    Print("[");
    kit::DoorSetColor(kit::kWhite, kit::kBlack);
    Print("\xFE");
    kit::DoorSetColor(kit::kRed, kit::kBlack);
    Print("] ");
    kit::DoorSetColor(kit::kBlue, kit::kBlack);
    Print("PAUSE");
    kit::DoorSetColor(kit::kRed, kit::kBlack);
    Print(" [");
    kit::DoorSetColor(kit::kWhite, kit::kBlack);
    Print("\xFE");
    kit::DoorSetColor(kit::kRed, kit::kBlack);
    Print("]");
  } else {
    Print("[\xFE] PAUSE [\xFE]");
  }
  // Black on black: the blanks that wipe the prompt stay invisible.
  kit::DoorSetColor(kit::kBlack, kit::kBlack);
  kit::DoorGotoXY(x, y);
  // Any key ends the pause; which key it was is not kept.
  kit::DoorReadKey();
  // The 13 blanks match the prompt's 13 characters ("[", block, "]", blank, "PAUSE", blank, "[",
  // block, "]") and wipe it from its start. PrintLn then moves to the next line.
  PrintLnRepeat(" ", 13);
  kit::ColWhite();
}

}  // namespace support
