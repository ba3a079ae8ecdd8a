// screens/panels.h: the title, the menus, the notices and the help text.
//
// Each clears the screen, draws its signboard and, where the screen waits for
// the caller, ends with the pause prompt at a fixed place. The menus leave the
// cursor where the menu loop reads the choice.
#pragma once

#include <string_view>

#include "support/version.h"

namespace screens {

// Where the "»" prompt of each menu leaves the cursor.
constexpr int kMenuChoiceColumn = 36;
constexpr int kMainMenuChoiceRow = 15, kSysopMenuChoiceRow = 13, kLimitMenuChoiceRow = 12;

void ShowTitle();
// The main menu; the sysop variant offers the sysop menu (key S), the other
// shows a divider in its row. Cursor left at (36, 15).
void DrawMainMenu(bool isSysop);
void DrawMainMenuSysop();
void DrawMainMenuUser();
void DrawSysopMenu();  // cursor left at (36, 13)
void DrawLimitMenu();  // cursor left at (36, 12)
// "Today's High : <name> - <score with commas>", centred on column 41 of row
// 5 over the panel, then the pause prompt at (36, 12).
void ShowTodaysHigh(std::string_view bestName, long double bestScore);
void ShowNoWordsLeft();
void ShowNoTimeLeft();
void ShowMonthlyRollover();
void ShowWritingBulletins();
void ShowHelp();

}  // namespace screens
