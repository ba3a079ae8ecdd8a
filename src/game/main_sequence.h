// game/main_sequence.h: one caller's visit, from the kit's start-up to the
// return to the BBS.
#pragma once

namespace game {

// The whole visit after kit::DoorInit: support files, the ANSI check, the
// data files and their daily and monthly upkeep, the menus, the day's high
// score, the minutes left, the bulletin (and the web files when asked for)
// and the exit screen. Ends the
// program with exit code 0.
[[noreturn]] void RunGame();

// The steps of the visit; exposed for the tests.
void RequireAnsi();
void ShowSysopInfo();
void LoadGameData();
void CheckDailyLimits();
void UpdateDailyHigh();
void ShowExitScreen();

}  // namespace game
