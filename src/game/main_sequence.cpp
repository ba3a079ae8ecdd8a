// game/main_sequence.cpp: one caller's visit. For now the visit is the
// title, the ANSI check and the exit screen; the data files and the menus
// come between the check and the exit screen.
#include "game/main_sequence.h"

#include <string>
#include <string_view>

#include "game/visit_state.h"
#include "kit/door_info.h"
#include "kit/terminal_output.h"
#include "platform/process.h"
#include "support/format.h"
#include "support/output.h"

namespace game {

namespace {

constexpr std::string_view kTitle = "RopeQuest";
constexpr std::string_view kVersion = "v1.1";
constexpr std::string_view kCompileDate = "10/04/94";
constexpr std::string_view kMakersNotice = "- hangman for your BBS, free to run on every node";

}  // namespace

void RequireAnsi() {
  if (kit::DoorInfo.AnsiEnabled) {
    VisitState.mayPlay = true;
    return;
  }
  VisitState.mayPlay = false;
  support::ClearScreen();
  support::NewLines(3);
  support::PrintLn(support::CenterStr("I'm sorry, you MUST have Ansi to play RopeQuest."));
  support::PrintLn(support::CenterStr("If possible, change your setup in the BBS to Ansi and"));
  support::PrintLn(support::CenterStr("re-enter the door"));
  support::NewLines(2);
  support::PrintRepeat(" ", 33);
  support::Pause();
}

void ShowExitScreen() {
  support::NewLines(2);
  kit::ColDarkGray();
  support::PrintLnRepeat("\xC4", 50);
  kit::ColCyan();
  support::Print(std::string(kTitle) + " ");
  kit::ColLightCyan();
  support::Print(std::string(kVersion) + " ");
  kit::ColCyan();
  support::PrintLn(kMakersNotice);
  kit::ColCyan();
  support::Print("Compiled ");
  kit::ColWhite();
  support::Print(": ");
  kit::ColLightCyan();
  support::PrintLn(kCompileDate);
  kit::ColDarkGray();
  support::PrintLnRepeat("\xC4", 50);
  support::NewLines(2);
}

void RunGame() {
  kit::DoorInfo.DoorTitle = std::string(kTitle) + "  " + std::string(kVersion);
  VisitState.mayPlay = true;
  RequireAnsi();
  ShowExitScreen();
  platform::Halt(0);
}

}  // namespace game
